// How a drive's free space is filled with temporary files: the margin left free, the size of each
// file and how many there are. Pure figures, so every case can be worked without a drive.
#pragma once
#include <cstdint>
#include <vector>

namespace wipe {

// The margin of a USB or flash drive fill, and the least margin of any other.
inline constexpr int32_t kSmallFillBuffer = 512;
inline constexpr int32_t kLeastFillBuffer = 16384;
// A flash drive gets files of at most 10 MiB.
inline constexpr int64_t kFlashFileCap = 10485760;

// 512 for a USB or flash drive fill; otherwise the cluster size, at least 16,384.
int32_t FillBufferSize(int32_t clusterSize, bool smallBuffer);

// The size of the next file for `left` bytes still to fill: 2 GiB from 2 GiB left, 1 GiB from
// 1 GiB, else what is left; at most 10 MiB on a flash drive.
int64_t TempFileSize(int64_t left, bool flashDrive);

// The sizes of the files that fill `amount` bytes, in order; together they make the whole amount
// (a file of 1 GiB between 1 and 2 GiB left does not end the plan short of it).
std::vector<int64_t> TempFileSizes(int64_t amount, bool flashDrive);

}  // namespace wipe

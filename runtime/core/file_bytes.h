// A whole file read into memory, refused past a size the caller names, so no file makes the
// program allocate more than it would ever take.
#pragma once
#ifdef _WIN32
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Fills `bytes` with the file at `path`. False (and `bytes` empty) when it is missing, a folder,
// cannot be read, is larger than `limit` bytes, or the memory cannot be had. A file that shrinks
// while it is read gives the bytes that were there.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, uint64_t limit);

}  // namespace rt
#endif

/*
 * Splits a fill into file sizes, taking each from what the earlier ones leave.
 */
#include "wipe/walk/fill_plan.h"

#include <algorithm>

#include "wipe/walk/walk_services.h"

namespace wipe {

int32_t FillBufferSize(int32_t clusterSize, bool smallBuffer) {
    // The small margin applies even when clusters are larger.
    if (smallBuffer) return kSmallFillBuffer;
    return std::max(clusterSize, kLeastFillBuffer);
}

int64_t TempFileSize(int64_t left, bool flashDrive) {
    const int64_t size = LimitTempFileSize(left);
    return flashDrive ? std::min(size, kFlashFileCap) : size;
}

std::vector<int64_t> TempFileSizes(int64_t amount, bool flashDrive) {
    std::vector<int64_t> sizes;
    // An amount of zero or less gives no files; 25 MiB on a flash drive gives 10, 10 and 5.
    for (int64_t left = amount; left > 0;) {
        const int64_t size = TempFileSize(left, flashDrive);
        sizes.push_back(size);
        left -= size;
    }
    return sizes;
}

}  // namespace wipe

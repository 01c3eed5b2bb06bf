// Loads one picture file through the image's reader chain, as LoadPicture_File does, in a process
// of its own, and tells the outcome and the most memory the process held (the peak of its working
// set, which under Wine counts what the system's decoders hold too), one line:
//   loaded <width> <height> peak <bytes>
//   refused <reason> peak <bytes>
// The memory tests run it once a file, so that each load's peak is its own.
#include "imaging/image32.h"
#include "imaging/reader_chain.h"
#include "runtime/core/file_bytes.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool ReadPicture(const std::wstring& path, std::vector<uint8_t>& bytes) {
    return rt::ReadWholeFile(path, bytes, INT32_MAX);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_load_probe <picture file>\n");
        return 2;
    }
    cImage32 image;
    std::vector<uint8_t> fileBytes;
    const std::vector<uint8_t> none;
    const imaging::Refusal refusal =
        imaging::LoadThroughReaders(argv[1], imaging::ReaderBytes{none, 0, 0, 0, 0}, image, ReadPicture, fileBytes);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    if (refusal == imaging::Refusal::None) std::printf("loaded %d %d", image.Width(), image.Height());
    else std::printf("refused %s", imaging::RefusalText(refusal));
    std::printf(" peak %zu\n", size_t(counters.PeakWorkingSetSize));
    return 0;
}

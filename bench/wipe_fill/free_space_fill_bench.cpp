// Free-space fill speed: the library's fill of the harness's drive W: (zero-filled temporary files
// in a fresh folder, written in 1 MiB chunks, one flush per file) against a plain loop that writes
// the same amount to one file of the same drive in 1 MiB chunks of zeros and flushes it once. The
// two alternate, a few rounds each; the ratio compares their best times (at least 0.8 is the goal).
// Every round checks that all the bytes were written, and the drive is emptied after each.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/quiet_events.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/free_space_fill.h"
#include "wipe/walk/temp_folder.h"

namespace {

constexpr int kRounds = 5;
constexpr DWORD kChunk = 1u << 20;
constexpr int64_t kMargin = 16384;  // the fill's margin on a drive with small clusters

// The harness's drive: mapped, carrying its marker, at most 256 MiB. Nothing else is filled.
std::wstring HarnessDriveRoot() {
    wchar_t drive[8] = {};
    if (::GetEnvironmentVariableW(L"SUITE_WIPE_DRIVE", drive, 8) != 2 || drive[1] != L':') return {};
    const std::wstring root = std::wstring(drive) + L"\\";
    if (::GetFileAttributesW((root + L".suite-wipe-drive").c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    ULARGE_INTEGER total{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr) || total.QuadPart > 256ull << 20) return {};
    return root;
}

int64_t FreeBytes(const std::wstring& root) {
    ULARGE_INTEGER free{};
    return ::GetDiskFreeSpaceExW(root.c_str(), nullptr, nullptr, &free) ? static_cast<int64_t>(free.QuadPart) : 0;
}

// The peer: one new file, `amount` zero bytes in 1 MiB writes, one flush.
bool PlainFill(const std::wstring& path, int64_t amount) {
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const std::vector<char> zeros(kChunk);
    for (int64_t done = 0; done < amount;) {
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(kChunk, amount - done));
        DWORD written = 0;
        if (!::WriteFile(file.get(), zeros.data(), want, &written, nullptr) || written != want) return false;
        done += written;
    }
    return ::FlushFileBuffers(file.get()) != FALSE;
}

class NoOverwriter : public wipe::Overwriter {
public:
    bool OverwriteFile(HANDLE, const std::wstring&) override { return false; }
    void ReleaseProvider() override {}
};

}  // namespace

int main() {
    const std::wstring root = HarnessDriveRoot();
    if (root.empty()) {
        std::printf("free-space fill: no harness drive W: here, no figures\n");
        return 0;
    }
    rt::RecordingMessageBoxes boxes;  // a box would stop the run: none may show, none waits
    rt::ScopedMessageBoxes scope(boxes);
    const std::wstring peerFile = root + L"plain-fill.bin";
    const int64_t amount = FreeBytes(root) - kMargin;

    double peerBest = 1e30, fillBest = 1e30;
    bool ok = amount > 0;
    for (int round = 0; round < kRounds && ok; ++round) {
        const double peer = bench::Time([&] { return PlainFill(peerFile, amount); });
        ::DeleteFileW(peerFile.c_str());

        wipe::WipeSettings settings;
        wipe::RunCounters counters;
        bench::QuietEvents events;
        wipe::Progress progress(events);
        NoOverwriter overwriter;
        wipe::RequestState state(settings, counters, progress, events, overwriter);
        wipe::TempFill made;
        const double fill =
            bench::Time([&] { return wipe::FillWithTempFiles(state, root, made) && counters.ByteCount == amount; });
        wipe::RemoveFillFiles(state, made);
        if (peer < 0 || fill < 0 || !boxes.shown().empty()) {
            std::printf("round %d failed: peer %s, fill %s (%lld of %lld bytes), %zu boxes\n", round + 1,
                        peer < 0 ? "failed" : "ok", fill < 0 ? "failed" : "ok", static_cast<long long>(counters.ByteCount),
                        static_cast<long long>(amount), boxes.shown().size());
            ok = false;
            break;
        }
        peerBest = std::min(peerBest, peer);
        fillBest = std::min(fillBest, fill);
    }
    wipe::SetStopProcessing(false);
    if (!ok) return 1;
    const double mib = static_cast<double>(amount) / (1 << 20);
    std::printf("plain 1 MiB zero fill, %.1f MiB     %8.1f ms  %7.1f MiB/s\n", mib, peerBest * 1e3, mib / peerBest);
    std::printf("FillWithTempFiles, same drive        %8.1f ms  %7.1f MiB/s  %.2f of the plain fill\n", fillBest * 1e3,
                mib / fillBest, peerBest / fillBest);
    return 0;
}

#include "harness/program_run.h"

#include <algorithm>
#include <cstdio>

#include "harness/harness.h"

namespace harness {
namespace {

// How often a wait looks at the pipe: a program that writes more than the pipe holds must not
// stall until the wait ends.
constexpr DWORD kReadSliceMs = 50;
constexpr int kStartAttempts = 3;

}  // namespace

RunningProgram::RunningProgram(std::wstring commandLine, const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        startError_ = ::GetLastError();
        return;
    }
    reader_.reset(readEnd);
    rt::UniqueKernelHandle writer(writeEnd);
    ::SetHandleInformation(reader_.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writer.get();
    si.hStdError = writer.get();
    // On the test's own desktop when it has one: a child's windows are then beside the test's.
    std::wstring desktop = ThreadDesktopName();
    if (!desktop.empty()) si.lpDesktop = desktop.data();
    PROCESS_INFORMATION pi{};
    // On a loaded machine the emulator now and then refuses a start that succeeds when asked again;
    // a refusal that stays is the test's failure, with the system's reason.
    bool created = false;
    for (int attempt = 0; attempt < kStartAttempts && !created; ++attempt) {
        created = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                   folder.empty() ? nullptr : folder.c_str(), &si, &pi) != FALSE;
        if (!created) {
            startError_ = ::GetLastError();
            std::fprintf(stderr, "harness: start refused (error %lu), attempt %d\n", startError_, attempt + 1);
        }
    }
    if (!created) return;
    startError_ = 0;
    process_.reset(pi.hProcess);
    rt::UniqueKernelHandle thread(pi.hThread);
    id_ = pi.dwProcessId;
}

RunningProgram::~RunningProgram() {
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) End();
}

void RunningProgram::ReadAvailable() {
    DWORD available = 0;
    while (reader_ && ::PeekNamedPipe(reader_.get(), nullptr, 0, nullptr, &available, nullptr) && available) {
        char buffer[4096];
        DWORD got = 0;
        if (!::ReadFile(reader_.get(), buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || !got)
            return;
        output_.append(buffer, got);
    }
}

bool RunningProgram::WaitFor(DWORD ms) {
    if (!process_) return true;
    const ULONGLONG deadline = ::GetTickCount64() + ms;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD slice = now >= deadline ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kReadSliceMs));
        const bool ended = ::WaitForSingleObject(process_.get(), slice) == WAIT_OBJECT_0;
        ReadAvailable();
        if (ended) return true;
        if (slice == 0) return false;
    }
}

void RunningProgram::End() {
    if (!process_) return;
    ::TerminateProcess(process_.get(), 9999);
    ::WaitForSingleObject(process_.get(), INFINITE);
    ReadAvailable();
}

DWORD RunningProgram::exitCode() const {
    DWORD code = 9998;
    if (process_ && !::GetExitCodeProcess(process_.get(), &code)) code = 9998;
    return code;
}

DWORD RunProgram(std::wstring commandLine, std::string* output, DWORD boundMs) {
    RunningProgram program(std::move(commandLine));
    if (program.started() && !program.WaitFor(boundMs)) program.End();
    if (output) *output = program.output();
    return program.exitCode();
}

}  // namespace harness

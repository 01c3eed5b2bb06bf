// The library's shared services: box titles and texts, the error model, the per-thread stop flag
// and the yield to the caller's messages.
#include <gtest/gtest.h>

#include <thread>

#include "Erasmith.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "wipe/com/com_errors.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/stop_flag.h"

namespace {

// Clears the flag however the test ends, including an early return from a failed ASSERT. The flag
// is per thread, so this must be destroyed on the thread that set it.
struct StopFlagReset {
    ~StopFlagReset() { wipe::SetStopProcessing(false); }
};

TEST(BuildTitle, EmptyTitlesBecomeTheLibraryNameAndVersion) {
    // Blanks are trimmed before the test for emptiness, and the error suffix is added last: three
    // blanks with the error mark become the library name, the version and then " Error".
    struct Case {
        const wchar_t* title;
        bool error;
        const wchar_t* expected;
    } cases[] = {
        {L"", false, L"Hollowmark v1.5.158"},
        {L"   ", true, L"Hollowmark v1.5.158 Error"},
        {L"  Erasmith DLL  ", true, L"Erasmith DLL Error"},
        {L"Erasmith DLL", false, L"Erasmith DLL"},
    };
    for (const Case& c : cases) EXPECT_EQ(wipe::BuildTitle(c.title, c.error), c.expected) << c.title;
}

TEST(Messages, ErrorBoxJoinsItsPartsWithTabsAndCarriageReturns) {
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    wipe::ErrorMsg(L"", L"WipeFile", L"Invalid wipe method selected.");
    // A routine name made only of blanks counts as missing, just like the empty module name above,
    // and becomes Unknown. The title is given without a suffix; ErrorMsg adds " Error" itself.
    wipe::ErrorMsg(L"clsRandom", L"  ", L"x", L"Erasmith DLL");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, L"Module: \tUnknown\rRoutine:\tWipeFile\rError:  \tInvalid wipe method selected.");
    EXPECT_EQ(boxes.shown()[0].title, L"Hollowmark v1.5.158 Error");
    EXPECT_EQ(boxes.shown()[0].flags, static_cast<UINT>(MB_OK | MB_ICONSTOP | MB_APPLMODAL));
    EXPECT_EQ(boxes.shown()[1].text, L"Module: \tclsRandom\rRoutine:\tUnknown\rError:  \tx");
    EXPECT_EQ(boxes.shown()[1].title, L"Erasmith DLL Error");
}

TEST(Messages, InformationAndQuestionBoxes) {
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    // Answers are used in order by every box, including the information box. InfoMsg takes IDOK,
    // the first question gets IDCANCEL, and the second finds no answer left and gets IDOK.
    boxes.Answer(IDOK);
    boxes.Answer(IDCANCEL);
    wipe::InfoMsg(L"Done.");
    EXPECT_EQ(wipe::ResponseMsg(L"Sure?", wipe::kConsentFlags, L"Erasmith DLL"), IDCANCEL);
    EXPECT_EQ(wipe::ResponseMsg(L"Sure?", wipe::kConsentFlags), IDOK);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].title, L"Hollowmark v1.5.158");
    EXPECT_EQ(boxes.shown()[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION | MB_APPLMODAL));
    // 33 is MB_OKCANCEL (1) plus MB_ICONQUESTION (32); the modal flag is added to what the caller
    // passed.
    EXPECT_EQ(boxes.shown()[1].flags, 33u | MB_APPLMODAL);
    EXPECT_EQ(boxes.shown()[1].title, L"Erasmith DLL");
}

TEST(LibraryErrors, HandlersReportTheDescriptionOfWhatTheyCaught) {
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    try {
        wipe::RaiseValidation(L"WipeFile", L"Invalid wipe method selected.");
    } catch (...) {
        // CurrentError and ReportError take no exception argument; they work on the one being
        // handled, so they may only be called inside a catch block.
        wipe::LibraryError e = wipe::CurrentError(L"WipeFile");
        // Validation errors carry 0x80040000 plus 513 (hexadecimal 201).
        EXPECT_EQ(e.number(), static_cast<HRESULT>(0x80040201));
        EXPECT_EQ(e.source(), L"WipeFile");
        wipe::ReportError(wipe::kModuleWipe, L"WipeFile");
    }
    try {
        wipe::RaiseRuntime(wipe::RuntimeError::TypeMismatch, L"GetRndValue");
    } catch (...) {
        // The low word is the runtime error number, here 13 for a type mismatch; 0x800A0000 marks
        // it as a runtime error.
        EXPECT_EQ(wipe::CurrentError(L"x").number(), static_cast<HRESULT>(0x800A000D));
        wipe::ReportError(wipe::kModulePrng, L"GetRndValue");
    }
    try {
        // An exception that is not a LibraryError is translated too: the box must show the
        // runtime's wording, not the text of what().
        throw std::bad_alloc();
    } catch (...) {
        wipe::ReportError(wipe::kModuleBigFiles, L"API_ReadFile");
    }
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, L"Module: \tclsWipe\rRoutine:\tWipeFile\rError:  \tInvalid wipe method selected.");
    EXPECT_EQ(boxes.shown()[1].text, L"Module: \tclsRandom\rRoutine:\tGetRndValue\rError:  \tType mismatch");
    EXPECT_EQ(boxes.shown()[2].text, L"Module: \tclsBigFiles\rRoutine:\tAPI_ReadFile\rError:  \tOut of memory");
}

// A routine without its own handler: its validation error reaches the COM caller as the failed
// call's result, with error information naming the routine, and shows no box.
TEST(LibraryErrors, AnEscapingValidationErrorReachesTheCallerWithErrorInformation) {
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    ::SetErrorInfo(0, nullptr);
    // ComCall turns the exception into a result code, since a C++ exception must not cross a COM
    // boundary. The thread's error object was cleared just before, so what is found below can only
    // come from this call.
    HRESULT hr = wipe::ComCall(IID__cWipe, L"BeginProcessing",
                               [] { wipe::RaiseValidation(L"BeginProcessing", L"Invalid target type."); });
    EXPECT_EQ(hr, static_cast<HRESULT>(0x80040201));
    rt::ComPtr<IErrorInfo> info;
    // Compared with S_OK and not tested with SUCCEEDED: with no error object the call returns
    // S_FALSE, a success code, and leaves a null pointer that the next lines would use. The call
    // also takes the object off the thread, so it can be fetched only once.
    ASSERT_EQ(::GetErrorInfo(0, info.put()), S_OK);
    rt::UniqueBstr source, description;
    GUID guid{};
    info->GetSource(source.put());
    info->GetDescription(description.put());
    info->GetGUID(&guid);
    EXPECT_STREQ(source.get(), L"BeginProcessing");
    EXPECT_STREQ(description.get(), L"Invalid target type.");
    EXPECT_EQ(guid, IID__cWipe);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(wipe::ComCall(IID__cWipe, L"x", [] {}), S_OK);
}

TEST(StopFlag, EachThreadHasItsOwnFlag) {
    StopFlagReset reset;
    EXPECT_FALSE(wipe::StopRequested());
    wipe::SetStopProcessing(true);
    // Each starts as the opposite of what is expected, so a thread body that did not run would
    // fail the test.
    bool otherSaw = true, otherAfterSet = false;
    std::thread other([&] {
        otherSaw = wipe::StopRequested();
        wipe::SetStopProcessing(true);
        otherAfterSet = wipe::StopRequested();
        wipe::SetStopProcessing(false);
    });
    // The two results are written by the other thread and may be read only after the join.
    other.join();
    EXPECT_FALSE(otherSaw);
    EXPECT_TRUE(otherAfterSet);
    // The other thread has cleared its own flag by now, and that must not have cleared this one.
    EXPECT_TRUE(wipe::StopRequested());
    wipe::SetStopProcessing(false);
    EXPECT_FALSE(wipe::StopRequested());
}

// A window whose message sets the stop flag, as a caller's Stop button does.
constexpr UINT kStopMessage = WM_APP + 7;
// Runs on the thread that created the window, while that thread dispatches messages, so it sets
// the flag of the thread doing the polling.
LRESULT CALLBACK StopWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kStopMessage) {
        wipe::SetStopProcessing(true);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

rt::UniqueWindow MakeStopWindow() {
    // Registered once per process: a second registration under the same name would fail and return
    // 0. Initialisation of a local static is thread-safe, which matters because a worker thread
    // also comes here.
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = StopWindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WipeFrameStopWindow";
        return ::RegisterClassW(&wc);
    }();
    // A message-only window is never shown and gets no broadcasts, so only what the tests post
    // needs handling.
    return rt::UniqueWindow(::CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                              ::GetModuleHandleW(nullptr), nullptr));
}

TEST(Yield, TheFirstPollOfAThreadRunsItsPendingMessages) {
    bool stopped = false;
    // A new thread has not pumped yet, so no interval is running and the first poll must pump at
    // once. The window is created inside it because posted messages go to the queue of the
    // creating thread.
    std::thread worker([&] {
        rt::UniqueWindow window = MakeStopWindow();
        ::PostMessageW(window.get(), kStopMessage, 0, 0);
        // True on the very first call means that messages are run before the flag is read.
        stopped = wipe::YieldAndCheckStop();
        wipe::SetStopProcessing(false);
    });
    worker.join();
    EXPECT_TRUE(stopped);
}

TEST(Yield, ALongLoopSeesAStopPostedWhileItRuns) {
    StopFlagReset reset;
    rt::UniqueWindow window = MakeStopWindow();
    wipe::PumpMessagesNow();
    ::PostMessageW(window.get(), kStopMessage, 0, 0);
    // Just pumped: the next pump comes by the clock, a few milliseconds on. The last poll is one
    // made after the bound has passed, so a thread held up past the bound still polls once when
    // the pump is due.
    const DWORD start = ::GetTickCount();
    long polls = 0;
    bool stopped = false;
    for (bool late = false; !stopped && !late; ++polls) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // gives 0x200, or 512 ms.
        late = ::GetTickCount() - start >= 2000;
        stopped = wipe::YieldAndCheckStop();
    }
    // Usually at a later poll than the first; a thread held up for the pump interval sees it at
    // once, so the number of polls is not asserted.
    EXPECT_TRUE(stopped) << polls << " polls";
}

TEST(Yield, AQuitMessageStaysForTheCallersLoop) {
    ::PostQuitMessage(7);
    // A pump that simply removed WM_QUIT would swallow it, and the caller's own message loop would
    // never end.
    wipe::PumpMessagesNow();
    MSG msg{};
    // Taking the message out also keeps it from reaching later tests on this thread. The exit
    // code, 7, must have survived the pump.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace

/*
 * Implements a COM object that answers version and stop-flag calls and turns progress reports into
 * events for connected clients. Clients reach the event source through the connection point
 * container, which QueryExtra hands out. The reporting methods near the end share one path: each
 * passes a small filling lambda to RaiseEvent, which builds the argument list and raises the event
 * through events_. The same events_ member serves the connection calls and the raising, so a
 * reporting method does nothing until a client has connected.
 */
#include "wipe/wipe_object.h"

#include "wipe/class_objects.h"
#include "wipe/com_args.h"
#include "wipe/com_errors.h"
#include "wipe/library_version.h"

namespace wipe {

// Neighbouring literals are joined at compile time, so the type library macro must expand to a
// string literal, not a variable. The numbers are written without padding: 2, 5 and 13 give
// "v2.5.13".
std::wstring WipeVersionText() {
    return L"" HOLLOWMARK_TYPE_LIBRARY L".dll (tm) v" + std::to_wstring(HOLLOWMARK_VERSION_MAJOR) + L"." +
           std::to_wstring(HOLLOWMARK_VERSION_MINOR) + L"." + std::to_wstring(HOLLOWMARK_VERSION_REVISION) +
           L"  Secure wipe library. Copyright (C) Quillmoor.";
}

// The event interface id goes both to the base and to events_, and the two must stay the same. The
// members receive *this while construction is still running, so their constructors may keep the
// reference but must not rely on a finished object.
WipeObject::WipeObject()
    : DispatchObject(IID__cWipe, CLSID_cWipe, &DIID___cWipe),
      events_(*this, DIID___cWipe),
      progress_(*this) {}

// The cast matters because the result travels as void*: it selects the base whose function table
// matches the requested interface, which a bare this need not do. Any other id gives null, and no
// reference is added here.
void* WipeObject::QueryExtra(REFIID riid) {
    return riid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

STDMETHODIMP WipeObject::EnumConnectionPoints(IEnumConnectionPoints** points) { return EnumeratePoints(events_, points); }
STDMETHODIMP WipeObject::FindConnectionPoint(REFIID riid, IConnectionPoint** point) { return FindPoint(events_, riid, point); }

STDMETHODIMP WipeObject::get_Version(BSTR* version) { return PutText(WipeVersionText(), version); }

STDMETHODIMP WipeObject::put_StopProcessing(VARIANT_BOOL stop) { return PutStopProperty(stop); }
STDMETHODIMP WipeObject::get_StopProcessing(VARIANT_BOOL* stop) { return GetStopProperty(stop); }

// The wipe request's settings and members: not built yet.
STDMETHODIMP WipeObject::put_WipePath(BSTR) { return NotBuilt(dualIid(), L"WipePath"); }
STDMETHODIMP WipeObject::get_WipePath(BSTR*) { return NotBuilt(dualIid(), L"WipePath"); }
STDMETHODIMP WipeObject::put_LogData(VARIANT_BOOL) { return NotBuilt(dualIid(), L"LogData"); }
STDMETHODIMP WipeObject::put_CurrentPattern(BSTR) { return NotBuilt(dualIid(), L"CurrentPattern"); }
STDMETHODIMP WipeObject::put_VerifyData(VARIANT_BOOL) { return NotBuilt(dualIid(), L"VerifyData"); }
STDMETHODIMP WipeObject::put_DisplayMsgs(VARIANT_BOOL) { return NotBuilt(dualIid(), L"DisplayMsgs"); }
STDMETHODIMP WipeObject::put_FloppyDrive(VARIANT_BOOL) { return NotBuilt(dualIid(), L"FloppyDrive"); }
STDMETHODIMP WipeObject::get_FloppyDrive(VARIANT_BOOL*) { return NotBuilt(dualIid(), L"FloppyDrive"); }
STDMETHODIMP WipeObject::put_USB_Drive(VARIANT_BOOL) { return NotBuilt(dualIid(), L"USB_Drive"); }
STDMETHODIMP WipeObject::get_USB_Drive(VARIANT_BOOL*) { return NotBuilt(dualIid(), L"USB_Drive"); }
STDMETHODIMP WipeObject::put_FlashDrive(VARIANT_BOOL) { return NotBuilt(dualIid(), L"FlashDrive"); }
STDMETHODIMP WipeObject::get_FlashDrive(VARIANT_BOOL*) { return NotBuilt(dualIid(), L"FlashDrive"); }
STDMETHODIMP WipeObject::put_SectorSize(LONG) { return NotBuilt(dualIid(), L"SectorSize"); }
STDMETHODIMP WipeObject::get_SectorSize(LONG*) { return NotBuilt(dualIid(), L"SectorSize"); }
STDMETHODIMP WipeObject::put_WipeFreeSpace(VARIANT_BOOL) { return NotBuilt(dualIid(), L"WipeFreeSpace"); }
STDMETHODIMP WipeObject::get_WipeFreeSpace(VARIANT_BOOL*) { return NotBuilt(dualIid(), L"WipeFreeSpace"); }
STDMETHODIMP WipeObject::put_DoFolders(VARIANT_BOOL) { return NotBuilt(dualIid(), L"DoFolders"); }
STDMETHODIMP WipeObject::get_DoFolders(VARIANT_BOOL*) { return NotBuilt(dualIid(), L"DoFolders"); }
STDMETHODIMP WipeObject::put_KeepDirStructure(VARIANT_BOOL) { return NotBuilt(dualIid(), L"KeepDirStructure"); }
STDMETHODIMP WipeObject::put_DoSubFolders(VARIANT_BOOL) { return NotBuilt(dualIid(), L"DoSubFolders"); }
STDMETHODIMP WipeObject::put_RemoveTopFolder(VARIANT_BOOL) { return NotBuilt(dualIid(), L"RemoveTopFolder"); }
STDMETHODIMP WipeObject::put_WipePatterns(SAFEARRAY**) { return NotBuilt(dualIid(), L"WipePatterns"); }
STDMETHODIMP WipeObject::put_Passes(LONG) { return NotBuilt(dualIid(), L"Passes"); }
STDMETHODIMP WipeObject::put_ZeroLastWrite(VARIANT_BOOL) { return NotBuilt(dualIid(), L"ZeroLastWrite"); }
STDMETHODIMP WipeObject::put_TypeTarget(LONG) { return NotBuilt(dualIid(), L"TypeTarget"); }
STDMETHODIMP WipeObject::get_TypeTarget(LONG*) { return NotBuilt(dualIid(), L"TypeTarget"); }
STDMETHODIMP WipeObject::put_WipeMethod(enumWipeMethod) { return NotBuilt(dualIid(), L"WipeMethod"); }
STDMETHODIMP WipeObject::get_WipeMethod(LONG*) { return NotBuilt(dualIid(), L"WipeMethod"); }
STDMETHODIMP WipeObject::BeginProcessing(VARIANT, VARIANT_BOOL*) { return NotBuilt(dualIid(), L"BeginProcessing"); }
STDMETHODIMP WipeObject::WipeTheFreeSpace(BSTR, VARIANT_BOOL, VARIANT_BOOL*) {
    return NotBuilt(dualIid(), L"WipeTheFreeSpace");
}
STDMETHODIMP WipeObject::FolderCleanUp(BSTR, VARIANT_BOOL) { return NotBuilt(dualIid(), L"FolderCleanUp"); }

// Takes the event id and a callable that appends the arguments. The callable runs before this
// returns, which is why the callers can capture their parameters, string views included, by
// reference.
template <typename Fill>
void WipeObject::RaiseEvent(DISPID id, Fill fill) {
    // Without a sink the callable never runs, so it must hold no work that is needed apart from
    // the event.
    if (events_.sinkCount() == 0) return;
    // Running out of memory while filling or raising drops this one event and lets the caller
    // carry on; other exceptions pass through.
    try {
        EventArgs args;
        fill(args);
        events_.Raise(id, args);
    } catch (const std::bad_alloc&) {
    }
}

// The order of the chained calls is the argument order of the event, so it must match the event's
// declaration. For 3 files, 6144 bytes in total and a current size of 2048, the amounts are
// appended as 3, 6144, 2048, between the path and the two flags.
void WipeObject::CountTotals(std::wstring_view pathFile, int64_t fileCount, int64_t byteCount, int64_t fileSize,
                             bool countOnly, bool tempFiles) {
    RaiseEvent(kEventCountTotals, [&](EventArgs& a) {
        a.Text(pathFile).Amount(fileCount).Amount(byteCount).Amount(fileSize).Bool(countOnly).Bool(tempFiles);
    });
}
// Raw 64-bit amounts are passed on and no percentage is worked out: 512 of 2048 arrives as those
// two numbers, not as 25.
void WipeObject::CurrentProgress(int64_t byteCount, int64_t maxAmount) {
    RaiseEvent(kEventCurrentProgress, [&](EventArgs& a) { a.Amount(byteCount).Amount(maxAmount); });
}
void WipeObject::OverallProgress(int64_t byteCount, int64_t maxAmount) {
    RaiseEvent(kEventOverallProgress, [&](EventArgs& a) { a.Amount(byteCount).Amount(maxAmount); });
}
void WipeObject::CountPasses(int32_t currentPass, int32_t maxPasses) {
    RaiseEvent(kEventCountPasses, [&](EventArgs& a) { a.Long(currentPass).Long(maxPasses); });
}
void WipeObject::WaitMsg(std::wstring_view message) {
    RaiseEvent(kEventWaitMsg, [&](EventArgs& a) { a.Text(message); });
}
// The percentage is forwarded as given, without clamping, so the caller must keep it within range.
void WipeObject::FileProgress(int32_t percent) {
    RaiseEvent(kEventFileProgress, [&](EventArgs& a) { a.Long(percent); });
}
void WipeObject::TotalProgress(int32_t percent) {
    RaiseEvent(kEventTotalProgress, [&](EventArgs& a) { a.Long(percent); });
}
void WipeObject::ElapsedTime(std::wstring_view elapsed) {
    RaiseEvent(kEventElapsedTime, [&](EventArgs& a) { a.Text(elapsed); });
}
// Both arguments are texts, so swapping them would still compile; the remaining time has to come
// first.
void WipeObject::TimeRemaining(std::wstring_view remaining, std::wstring_view transferRate) {
    RaiseEvent(kEventTimeRemaining, [&](EventArgs& a) { a.Text(remaining).Text(transferRate); });
}
void WipeObject::UpdateLogData(std::wstring_view logRecord) {
    RaiseEvent(kEventUpdateLogData, [&](EventArgs& a) { a.Text(logRecord); });
}
void WipeObject::WipingFolders(bool started) {
    RaiseEvent(kEventWipingFolders, [&](EventArgs& a) { a.Bool(started); });
}
void WipeObject::CurrentPattern(std::wstring_view pattern) {
    RaiseEvent(kEventCurrentPattern, [&](EventArgs& a) { a.Text(pattern); });
}

// Names the concrete class for the CreateObject template, so callers need only the interface id
// and the out pointer.
HRESULT CreateWipeObject(REFIID riid, void** out) { return CreateObject<WipeObject>(riid, out); }

}  // namespace wipe

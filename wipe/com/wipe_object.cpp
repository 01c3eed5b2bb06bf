/*
 * Puts the wipe engine behind a COM object. Property writes only fill the options in state_;
 * BeginProcessing, WipeTheFreeSpace and FolderCleanUp then run the engine on that state. The
 * object also passes itself to the engine, and its notification methods, from CountTotals on, turn
 * reports into connection-point events through RaiseEvent. Work that can throw runs inside Call,
 * under the name of the member.
 */
#include "wipe/com/wipe_object.h"

#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/base/library_version.h"
#include "wipe/engine/wipe_patterns.h"
#include "wipe/walk/folder_cleanup.h"
#include "wipe/walk/free_space_wipe.h"
#include "wipe/walk/wipe_request.h"

namespace wipe {

// The numbers come from the version macros, so 1, 2 and 3 would read "v1.2.3". The empty wide
// literal in front makes the joined literal wide.
std::wstring WipeVersionText() {
    return L"" HOLLOWMARK_TYPE_LIBRARY L".dll (tm) v" + std::to_wstring(HOLLOWMARK_VERSION_MAJOR) + L"." +
           std::to_wstring(HOLLOWMARK_VERSION_MINOR) + L"." + std::to_wstring(HOLLOWMARK_VERSION_REVISION) +
           L"  Secure wipe library. Copyright (C) Quillmoor.";
}

// Members are built in the order the class declares them, whatever the order here. The overwriter
// takes the settings, counters and progress, and the state dereferences overwriter_, so each must
// be declared after what it uses.
WipeObject::WipeObject()
    : DispatchObject(IID__cWipe, CLSID_cWipe, &DIID___cWipe),
      events_(*this, DIID___cWipe),
      progress_(*this),
      overwriter_(MakeEngineOverwriter(settings_, counters_, progress_, *this)),
      state_(std::make_unique<RequestState>(settings_, counters_, progress_, *this, *overwriter_)) {
    ResetOptions(state_->options);
}

// Both calls belong in the body, where the overwriter and the state still exist; the members are
// destroyed only after it.
WipeObject::~WipeObject() {
    overwriter_->ReleaseProvider();
    ResetCounters(*state_);
}

// The cast matters because the result travels as void*: the pointer must already be adjusted to
// the IConnectionPointContainer base, or the caller would use the wrong vtable. Null means the
// interface is not an extra of this class. No reference is counted here.
void* WipeObject::QueryExtra(REFIID riid) {
    return riid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

STDMETHODIMP WipeObject::EnumConnectionPoints(IEnumConnectionPoints** points) { return EnumeratePoints(events_, points); }
STDMETHODIMP WipeObject::FindConnectionPoint(REFIID riid, IConnectionPoint** point) { return FindPoint(events_, riid, point); }

STDMETHODIMP WipeObject::get_Version(BSTR* version) { return PutText(WipeVersionText(), version); }

STDMETHODIMP WipeObject::put_StopProcessing(VARIANT_BOOL stop) { return PutStopProperty(stop); }
STDMETHODIMP WipeObject::get_StopProcessing(VARIANT_BOOL* stop) { return GetStopProperty(stop); }

// The request's options: stored as written; a request takes them when it begins. Texts are swapped in, so that a
// short text written after a long one keeps no room for the long one.
STDMETHODIMP WipeObject::put_WipePath(BSTR v) { return Store(L"WipePath", [&] { TextOf(v).swap(opts().WipePath); }); }
STDMETHODIMP WipeObject::get_WipePath(BSTR* v) { return PutText(opts().WipePath, v); }
// Flags and numbers are plain assignments that cannot throw, so they skip Call; text setters copy
// a string, which can run out of memory, and go through Store.
STDMETHODIMP WipeObject::put_LogData(VARIANT_BOOL v) { return Flag(opts().LogData, v); }
STDMETHODIMP WipeObject::put_CurrentPattern(BSTR v) {
    return Store(L"CurrentPattern", [&] { TextOf(v).swap(opts().CurrentPattern); });
}
STDMETHODIMP WipeObject::put_VerifyData(VARIANT_BOOL v) { return Flag(opts().VerifyData, v); }
STDMETHODIMP WipeObject::put_DisplayMsgs(VARIANT_BOOL v) { return Flag(opts().DisplayMsgs, v); }
STDMETHODIMP WipeObject::put_FloppyDrive(VARIANT_BOOL v) { return Flag(opts().FloppyDrive, v); }
STDMETHODIMP WipeObject::get_FloppyDrive(VARIANT_BOOL* v) { return Read(opts().FloppyDrive, v); }
STDMETHODIMP WipeObject::put_USB_Drive(VARIANT_BOOL v) { return Flag(opts().USB_Drive, v); }
STDMETHODIMP WipeObject::get_USB_Drive(VARIANT_BOOL* v) { return Read(opts().USB_Drive, v); }
STDMETHODIMP WipeObject::put_FlashDrive(VARIANT_BOOL v) { return Flag(opts().FlashDrive, v); }
STDMETHODIMP WipeObject::get_FlashDrive(VARIANT_BOOL* v) { return Read(opts().FlashDrive, v); }
STDMETHODIMP WipeObject::put_SectorSize(LONG v) { return Number(opts().SectorSize, v); }
STDMETHODIMP WipeObject::get_SectorSize(LONG* v) { return Read(opts().SectorSize, v); }
STDMETHODIMP WipeObject::put_WipeFreeSpace(VARIANT_BOOL v) { return Flag(opts().WipeFreeSpace, v); }
STDMETHODIMP WipeObject::get_WipeFreeSpace(VARIANT_BOOL* v) { return Read(opts().WipeFreeSpace, v); }
STDMETHODIMP WipeObject::put_DoFolders(VARIANT_BOOL v) { return Flag(opts().DoFolders, v); }
STDMETHODIMP WipeObject::get_DoFolders(VARIANT_BOOL* v) { return Read(opts().DoFolders, v); }
STDMETHODIMP WipeObject::put_KeepDirStructure(VARIANT_BOOL v) { return Flag(opts().KeepDirStructure, v); }
STDMETHODIMP WipeObject::put_DoSubFolders(VARIANT_BOOL v) { return Flag(opts().DoSubFolders, v); }
STDMETHODIMP WipeObject::put_RemoveTopFolder(VARIANT_BOOL v) { return Flag(opts().RemoveTopFolder, v); }
STDMETHODIMP WipeObject::put_WipePatterns(SAFEARRAY** patterns) {
    return Call(L"WipePatterns", [&] {
        // Stored with the other properties: a request takes them when it begins.
        WipeSettings stored;
        // Read into a temporary, so the settings of a request in progress are not touched, and an
        // exception leaves the earlier patterns in place.
        StoreWipePatterns(patterns, stored);
        opts().WipePatterns = std::move(stored.WipePatterns);
        // Belongs to the list just stored; the two must change together.
        opts().MultiplePatterns = stored.MultiplePatterns;
    });
}
STDMETHODIMP WipeObject::put_Passes(LONG v) { return Number(opts().Passes, v); }
STDMETHODIMP WipeObject::put_ZeroLastWrite(VARIANT_BOOL v) { return Flag(opts().ZeroLastWrite, v); }
STDMETHODIMP WipeObject::put_TypeTarget(LONG v) { return Number(opts().TypeTarget, v); }
STDMETHODIMP WipeObject::get_TypeTarget(LONG* v) { return Read(opts().TypeTarget, v); }
// The setter takes the enumeration and the getter returns a LONG, so the value is cast on the way
// in to share Number with the others.
STDMETHODIMP WipeObject::put_WipeMethod(enumWipeMethod v) { return Number(opts().WipeMethod, static_cast<LONG>(v)); }
STDMETHODIMP WipeObject::get_WipeMethod(LONG* v) { return Read(opts().WipeMethod, v); }

// Errors the request does not handle itself reach the caller with their error information.
STDMETHODIMP WipeObject::BeginProcessing(VARIANT avntList, VARIANT_BOOL* result) {
    // Checked before anything runs; the result is then set to false, so it has a defined value
    // even if the request ends in an error.
    if (!result) return E_POINTER;
    *result = VARIANT_FALSE;
    // The wipe:: prefix is needed: inside the class the bare name means this member, which hides
    // the free function.
    return Call(L"BeginProcessing", [&] { *result = BoolOf(wipe::BeginProcessing(*state_, avntList)); });
}
STDMETHODIMP WipeObject::WipeTheFreeSpace(BSTR strDrive, VARIANT_BOOL blnAlternate, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    *result = VARIANT_FALSE;
    // The drive text is converted inside the body so that a failed allocation is met by Call as
    // well.
    return Call(L"WipeTheFreeSpace", [&] {
        *result = BoolOf(wipe::WipeTheFreeSpace(*state_, TextOf(strDrive), blnAlternate != VARIANT_FALSE));
    });
}
// Its own errors (the system refusing its temporary file) reach the caller. While a request
// runs on the object it does nothing: it would close the files the run has open.
STDMETHODIMP WipeObject::FolderCleanUp(BSTR strPath, VARIANT_BOOL blnRemoveFolder) {
    return Call(L"FolderCleanUp", [&] {
        // Running can be set here when, for example, an event handler calls back in the middle of
        // a request. The clean-up is then skipped without raising an error.
        if (!state_->Running) wipe::FolderCleanUp(*state_, TextOf(strPath), blnRemoveFolder != VARIANT_FALSE);
    });
}

RequestOptions& WipeObject::opts() { return state_->options; }

template <typename Body>
HRESULT WipeObject::Store(const wchar_t* member, Body body) {
    return Call(member, body);
}
// Anything but 0 counts as true, so a caller passing 1 instead of VARIANT_TRUE (-1) gets what it
// meant.
HRESULT WipeObject::Flag(bool& option, VARIANT_BOOL value) {
    option = value != VARIANT_FALSE;
    return S_OK;
}
// Kept as given; no range is checked at this point.
HRESULT WipeObject::Number(int32_t& option, LONG value) {
    option = value;
    return S_OK;
}
// The overload is chosen by the option's type: bool options leave as VARIANT_BOOL, int32_t options
// as LONG.
HRESULT WipeObject::Read(bool option, VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    *out = BoolOf(option);
    return S_OK;
}
HRESULT WipeObject::Read(int32_t option, LONG* out) {
    if (!out) return E_POINTER;
    *out = option;
    return S_OK;
}

// Common path of the notifications below: `fill` appends the arguments and events_ delivers them
// to the sinks.
template <typename Fill>
void WipeObject::RaiseEvent(DISPID id, Fill fill) {
    // With nobody listening the arguments are not even built, which keeps frequent progress
    // reports cheap.
    if (events_.sinkCount() == 0) return;
    // Running out of memory loses this one event and not the request. Other exceptions pass
    // through to the engine.
    try {
        EventParams args;
        fill(args);
        events_.Raise(id, args);
    } catch (const std::bad_alloc&) {
    }
}

void WipeObject::CountTotals(std::wstring_view pathFile, int64_t fileCount, int64_t byteCount, int64_t fileSize,
                             bool countOnly, bool tempFiles) {
    RaiseEvent(kEventCountTotals, [&](EventParams& a) {
        // The values are chained in the order of the event's parameters. Swapping two of the same
        // kind would compile and hand the sinks wrong figures.
        a.Text(pathFile).Amount(fileCount).Amount(byteCount).Amount(fileSize).Bool(countOnly).Bool(tempFiles);
    });
}
void WipeObject::CurrentProgress(int64_t byteCount, int64_t maxAmount) {
    // Byte counts are 64-bit and go as Amount, since a LONG ends at 2,147,483,647, just short of 2
    // GB. Percentages and pass numbers fit a LONG and go as Long.
    RaiseEvent(kEventCurrentProgress, [&](EventParams& a) { a.Amount(byteCount).Amount(maxAmount); });
}
void WipeObject::OverallProgress(int64_t byteCount, int64_t maxAmount) {
    RaiseEvent(kEventOverallProgress, [&](EventParams& a) { a.Amount(byteCount).Amount(maxAmount); });
}
void WipeObject::CountPasses(int32_t currentPass, int32_t maxPasses) {
    RaiseEvent(kEventCountPasses, [&](EventParams& a) { a.Long(currentPass).Long(maxPasses); });
}
void WipeObject::WaitMsg(std::wstring_view message) {
    RaiseEvent(kEventWaitMsg, [&](EventParams& a) { a.Text(message); });
}
void WipeObject::FileProgress(int32_t percent) {
    RaiseEvent(kEventFileProgress, [&](EventParams& a) { a.Long(percent); });
}
void WipeObject::TotalProgress(int32_t percent) {
    RaiseEvent(kEventTotalProgress, [&](EventParams& a) { a.Long(percent); });
}
void WipeObject::ElapsedTime(std::wstring_view elapsed) {
    RaiseEvent(kEventElapsedTime, [&](EventParams& a) { a.Text(elapsed); });
}
void WipeObject::TimeRemaining(std::wstring_view remaining, std::wstring_view transferRate) {
    RaiseEvent(kEventTimeRemaining, [&](EventParams& a) { a.Text(remaining).Text(transferRate); });
}
void WipeObject::UpdateLogData(std::wstring_view logRecord) {
    RaiseEvent(kEventUpdateLogData, [&](EventParams& a) { a.Text(logRecord); });
}
void WipeObject::WipingFolders(bool started) {
    RaiseEvent(kEventWipingFolders, [&](EventParams& a) { a.Bool(started); });
}
// Only raises the event; the option of the same name, set by put_CurrentPattern, is not touched.
void WipeObject::CurrentPattern(std::wstring_view pattern) {
    RaiseEvent(kEventCurrentPattern, [&](EventParams& a) { a.Text(pattern); });
}

HRESULT CreateWipeObject(REFIID riid, void** out) { return CreateObject<WipeObject>(riid, out); }

}  // namespace wipe

// COM face of the wipe class: its dual interface, the connection point of its events, and the
// run state the wipe request works on. Its properties fill the request's options; the members
// call into their own logic modules, raising events through the WipeEvents side of this object.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <memory>

#include "Erasmith.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/com/event_source.h"
#include "wipe/engine/overwriter.h"
#include "wipe/engine/progress.h"
#include "wipe/walk/request_state.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"
#include "wipe/engine/wipe_settings.h"

namespace wipe {

// "Erasmith.dll (tm) v1.5.158" followed by the library's notice.
std::wstring WipeVersionText();

class WipeObject : public DispatchObject<_cWipe, IConnectionPointContainer>, public WipeEvents {
public:
    WipeObject();
    ~WipeObject() override;

    // The run state and progress reporting of this object, for the wipe request's code.
    RunCounters& counters() { return counters_; }
    Progress& progress() { return progress_; }
    EventSource& events() { return events_; }
    RequestState& request() { return *state_; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // _cWipe
    STDMETHODIMP get_Version(BSTR* version) override;
    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override;
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override;
    STDMETHODIMP put_WipePath(BSTR) override;
    STDMETHODIMP get_WipePath(BSTR*) override;
    STDMETHODIMP put_LogData(VARIANT_BOOL) override;
    STDMETHODIMP put_CurrentPattern(BSTR) override;
    STDMETHODIMP put_VerifyData(VARIANT_BOOL) override;
    STDMETHODIMP put_DisplayMsgs(VARIANT_BOOL) override;
    STDMETHODIMP put_FloppyDrive(VARIANT_BOOL) override;
    STDMETHODIMP get_FloppyDrive(VARIANT_BOOL*) override;
    STDMETHODIMP put_USB_Drive(VARIANT_BOOL) override;
    STDMETHODIMP get_USB_Drive(VARIANT_BOOL*) override;
    STDMETHODIMP put_FlashDrive(VARIANT_BOOL) override;
    STDMETHODIMP get_FlashDrive(VARIANT_BOOL*) override;
    STDMETHODIMP put_SectorSize(LONG) override;
    STDMETHODIMP get_SectorSize(LONG*) override;
    STDMETHODIMP put_WipeFreeSpace(VARIANT_BOOL) override;
    STDMETHODIMP get_WipeFreeSpace(VARIANT_BOOL*) override;
    STDMETHODIMP put_DoFolders(VARIANT_BOOL) override;
    STDMETHODIMP get_DoFolders(VARIANT_BOOL*) override;
    STDMETHODIMP put_KeepDirStructure(VARIANT_BOOL) override;
    STDMETHODIMP put_DoSubFolders(VARIANT_BOOL) override;
    STDMETHODIMP put_RemoveTopFolder(VARIANT_BOOL) override;
    STDMETHODIMP put_WipePatterns(SAFEARRAY**) override;
    STDMETHODIMP put_Passes(LONG) override;
    STDMETHODIMP put_ZeroLastWrite(VARIANT_BOOL) override;
    STDMETHODIMP put_TypeTarget(LONG) override;
    STDMETHODIMP get_TypeTarget(LONG*) override;
    STDMETHODIMP put_WipeMethod(enumWipeMethod) override;
    STDMETHODIMP get_WipeMethod(LONG*) override;
    STDMETHODIMP BeginProcessing(VARIANT avntList, VARIANT_BOOL* result) override;
    STDMETHODIMP WipeTheFreeSpace(BSTR strDrive, VARIANT_BOOL blnAlternate, VARIANT_BOOL* result) override;
    STDMETHODIMP FolderCleanUp(BSTR strPath, VARIANT_BOOL blnRemoveFolder) override;

    // WipeEvents: each raises the event of the same name to the connected sinks.
    void CountTotals(std::wstring_view pathFile, int64_t fileCount, int64_t byteCount, int64_t fileSize, bool countOnly,
                     bool tempFiles) override;
    void CurrentProgress(int64_t byteCount, int64_t maxAmount) override;
    void OverallProgress(int64_t byteCount, int64_t maxAmount) override;
    void CountPasses(int32_t currentPass, int32_t maxPasses) override;
    void WaitMsg(std::wstring_view message) override;
    void FileProgress(int32_t percent) override;
    void TotalProgress(int32_t percent) override;
    void ElapsedTime(std::wstring_view elapsed) override;
    void TimeRemaining(std::wstring_view remaining, std::wstring_view transferRate) override;
    void UpdateLogData(std::wstring_view logRecord) override;
    void WipingFolders(bool started) override;
    void CurrentPattern(std::wstring_view pattern) override;

protected:
    void* QueryExtra(REFIID riid) override;

private:
    // Raises one event; a failure to build its arguments (out of memory) drops that event only.
    template <typename Fill>
    void RaiseEvent(DISPID id, Fill fill);

    // Property plumbing: the options, and their writes and reads.
    RequestOptions& opts();
    template <typename Body>
    HRESULT Store(const wchar_t* member, Body body);
    static HRESULT Flag(bool& option, VARIANT_BOOL value);
    static HRESULT Number(int32_t& option, LONG value);
    static HRESULT Read(bool option, VARIANT_BOOL* out);
    static HRESULT Read(int32_t option, LONG* out);

    EventSource events_;
    RunCounters counters_;
    Progress progress_;
    WipeSettings settings_;
    std::unique_ptr<Overwriter> overwriter_;
    std::unique_ptr<RequestState> state_;
};

// The DISPIDs of the event interface.
enum WipeEventId : DISPID {
    kEventCountTotals = 1,
    kEventCurrentProgress,
    kEventOverallProgress,
    kEventCountPasses,
    kEventWaitMsg,
    kEventFileProgress,
    kEventTotalProgress,
    kEventElapsedTime,
    kEventTimeRemaining,
    kEventUpdateLogData,
    kEventWipingFolders,
    kEventCurrentPattern,
};

}  // namespace wipe

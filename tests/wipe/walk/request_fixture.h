// What the wipe request tests share: a request wired to recording events and a recording
// overwriting step that really overwrites, target lists as callers build them, and file helpers
// that take paths of any length.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "engine/recording_events.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/open_entries.h"
#include "wipe/walk/request_state.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/wipe_request.h"

// Overwrites a file with zeros as an engine's last pass would, through the handle it is given,
// and records every path it was handed; a file whose name contains "fail" is refused as an engine
// refuses a file it cannot write. `onOverwrite` runs after the zeros are written.
class RecordingOverwriter : public wipe::Overwriter {
public:
    explicit RecordingOverwriter(const wipe::WipeSettings& settings) : settings_(settings) {}
    std::vector<std::wstring> paths;
    std::vector<int32_t> passesSeen;
    int releases = 0;
    std::function<void(const std::wstring& path)> onOverwrite;

    bool OverwriteFile(HANDLE file, const std::wstring& path) override {
        paths.push_back(path);
        passesSeen.push_back(settings_.Passes);
        if (path.find(L"fail") != std::wstring::npos) return false;
        LARGE_INTEGER size{}, start{};
        if (!::GetFileSizeEx(file, &size) || !::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
        std::string zeros(static_cast<size_t>(size.QuadPart), '\0');
        DWORD written = 0;
        const bool ok = zeros.empty() || (::WriteFile(file, zeros.data(), static_cast<DWORD>(zeros.size()), &written, nullptr) &&
                                          written == zeros.size());
        if (onOverwrite) onOverwrite(path);
        return ok;
    }
    void ReleaseProvider() override { ++releases; }

private:
    const wipe::WipeSettings& settings_;
};

// One wipe request with its collaborators; consent questions are answered OK unless scripted.
template <class Events = RecordingEvents>
struct RequestRigOf {
    wipe::WipeSettings settings;
    wipe::RunCounters counters;
    Events events;
    wipe::Progress progress{events};
    RecordingOverwriter overwriter{settings};
    wipe::RequestState state{settings, counters, progress, events, overwriter};
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope{boxes};

    RequestRigOf() {
        state.options.WipeMethod = 1;
        state.options.Passes = 1;
        state.options.LogData = true;
        state.options.CurrentPattern = L"Zeroes";
    }
    ~RequestRigOf() { wipe::SetStopProcessing(false); }

    // Runs a request for a whole folder tree, the folder itself and its subfolders included.
    bool WipeWholeTree(const std::wstring& top);

    bool logged(const std::wstring& line) const {
        for (const auto& l : events.lines)
            if (l == L"UpdateLogData " + line) return true;
        return false;
    }
    bool loggedStart(const std::wstring& start) const { return events.count(L"UpdateLogData " + start) > 0; }
};
using RequestRig = RequestRigOf<>;

// A caller's target list: an array of Variants holding texts, counted from 0, spare included.
class TargetListVariant {
public:
    explicit TargetListVariant(const std::vector<std::wstring>& items) {
        value_.vt = VT_ARRAY | VT_VARIANT;
        value_.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
        auto* slots = static_cast<VARIANT*>(value_.parray->pvData);
        for (size_t i = 0; i < items.size(); ++i) {
            slots[i].vt = VT_BSTR;
            slots[i].bstrVal = ::SysAllocStringLen(items[i].data(), static_cast<UINT>(items[i].size()));
        }
    }
    const VARIANT& get() const { return value_; }

private:
    rt::UniqueVariant value_;
};

template <class Events>
bool RequestRigOf<Events>::WipeWholeTree(const std::wstring& top) {
    wipe::RequestOptions& o = state.options;
    o.TypeTarget = 2;
    o.DoSubFolders = o.DoFolders = o.RemoveTopFolder = true;
    TargetListVariant list({top, L""});
    return wipe::BeginProcessing(state, list.get());
}

inline void MakeFolder(const std::wstring& path) {
    ASSERT_TRUE(::CreateDirectoryW(wipe::VerbatimPath(path).c_str(), nullptr)) << "cannot make a test folder";
}

inline std::wstring MakeFile(const std::wstring& path, const std::string& bytes, DWORD attributes = 0) {
    rt::UniqueFile f(::CreateFileW(wipe::VerbatimPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    EXPECT_TRUE(f && ::WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    f.reset();
    if (attributes) ::SetFileAttributesW(wipe::VerbatimPath(path).c_str(), attributes);
    return path;
}

inline bool Exists(const std::wstring& path) { return wipe::EntryExists(path); }

// The names in a folder.
inline std::set<std::wstring> NamesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    wipe::OpenRefusal why = wipe::OpenRefusal::None;
    std::optional<wipe::OpenEntry> open = wipe::OpenTargetPath(folder, wipe::EntryKind::Folder, wipe::EntryAccess::Look, why);
    if (open) {
        wipe::ListEntries(*open, [&](const wipe::ListedEntry& e) {
            names.insert(e.name);
            return true;
        });
    }
    return names;
}

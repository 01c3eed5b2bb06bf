// Recorded system facts for the edition and disk tests: a version record with its edition facts,
// drives with their volume and space figures, and devices that answer scripted replies and
// record every open and request.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wipe/system/device_requests.h"
#include "wipe/system/drive_facts.h"
#include "wipe/system/edition_facts.h"

// A system described by its version record; `refuse` makes every version query fail.
struct FakeEdition : wipe::EditionFacts {
    // Until a test sets more, the record describes an Intel NT workstation of version 0.0.0
    // without a service pack.
    DWORD major = 0, minor = 0, build = 0, platform = VER_PLATFORM_WIN32_NT;
    WORD suite = 0;
    BYTE productType = VER_NT_WORKSTATION;
    std::string servicePack;
    DWORD productInfo = 0;
    // An index that is not in the map reads as 0, so a test lists just the metrics it needs to be
    // nonzero.
    std::map<int, int> metrics;
    WORD architecture = PROCESSOR_ARCHITECTURE_INTEL;
    std::optional<WORD> nativeArchitecture;
    bool refuse = false;

    // Fills in the version, product type, suite, service pack and architecture. The platform stays
    // NT, and `productInfo`, `metrics`, `nativeArchitecture` and `refuse` keep their defaults; a
    // test that needs them sets them on the returned object.
    static FakeEdition Of(DWORD major, DWORD minor, DWORD build, BYTE productType, WORD suite = 0,
                          const char* servicePack = "", WORD architecture = PROCESSOR_ARCHITECTURE_INTEL) {
        FakeEdition f;
        f.major = major;
        f.minor = minor;
        f.build = build;
        f.productType = productType;
        f.suite = suite;
        f.servicePack = servicePack;
        f.architecture = architecture;
        return f;
    }

    bool VersionRecord(OSVERSIONINFOEXA& r) override {
        // Cleared before `refuse` is looked at, so a refused query hands back zeros and not the
        // caller's old contents.
        r = OSVERSIONINFOEXA{};
        if (refuse) return false;
        r.dwMajorVersion = major;
        r.dwMinorVersion = minor;
        r.dwBuildNumber = build;
        r.dwPlatformId = platform;
        // Copies at most 127 of the field's 128 characters; the last one stays 0 from the clearing
        // above, so a longer text is cut but still terminated.
        std::memcpy(r.szCSDVersion, servicePack.data(), std::min(servicePack.size(), sizeof r.szCSDVersion - 1));
        r.wSuiteMask = suite;
        r.wProductType = productType;
        return true;
    }
    bool PlainVersionRecord(OSVERSIONINFOA& r) override {
        OSVERSIONINFOEXA ex{};
        if (!VersionRecord(ex)) return false;
        // OSVERSIONINFOEXA starts with the same fields as OSVERSIONINFOA, so its first bytes are a
        // complete plain record. The size must be set after the copy, which brings a 0 with it. A
        // refused query returns earlier and leaves `r` untouched.
        std::memcpy(&r, &ex, sizeof r);
        r.dwOSVersionInfoSize = sizeof r;
        return true;
    }
    DWORD ProductInfo(DWORD, DWORD) override { return productInfo; }
    int SystemMetric(int index) override {
        auto it = metrics.find(index);
        return it == metrics.end() ? 0 : it->second;
    }
    WORD Architecture() override { return architecture; }
    std::optional<WORD> NativeArchitecture() override { return nativeArchitecture; }
};

// Drives by the text they are asked for ("Q:", "Q:\"); anything not described fails.
struct FakeDrives : wipe::DriveFacts {
    // Keys are compared as exact text, and no setter below fills this map: a test must enter the
    // very spelling that will be asked for.
    std::map<std::wstring, UINT> types;
    std::map<std::wstring, wipe::VolumeFacts> volumes;
    std::map<std::wstring, wipe::ClusterFacts> clusters;
    std::map<std::wstring, wipe::SpaceFacts> spaces;
    // Every root asked for, in order and with repeats, including roots that are not described.
    std::vector<std::wstring> typeQueries;

    UINT DriveType(const std::wstring& root) override {
        typeQueries.push_back(root);
        auto it = types.find(root);
        return it == types.end() ? DRIVE_NO_ROOT_DIR : it->second;
    }
    bool Volume(const std::wstring& root, wipe::VolumeFacts& f) override { return Find(volumes, root, f); }
    bool Clusters(const std::wstring& root, wipe::ClusterFacts& f) override { return Find(clusters, root, f); }
    bool Space(const std::wstring& root, wipe::SpaceFacts& f) override { return Find(spaces, root, f); }

    // Describes one drive letter under both of its spellings.
    void SetClusters(wchar_t letter, wipe::ClusterFacts f) { Both(clusters, letter, f); }
    void SetSpace(wchar_t letter, wipe::SpaceFacts f) { Both(spaces, letter, f); }
    void SetVolume(wchar_t letter, wipe::VolumeFacts f) { Both(volumes, letter, f); }

private:
    // On a missing key `out` keeps what the caller had in it.
    template <class T>
    static bool Find(const std::map<std::wstring, T>& m, const std::wstring& key, T& out) {
        auto it = m.find(key);
        if (it == m.end()) return false;
        out = it->second;
        return true;
    }
    // For the letter Q this writes the entries "Q:" and "Q:\", so a lookup succeeds with or
    // without the backslash. Describing the letter again replaces both.
    template <class T>
    static void Both(std::map<std::wstring, T>& m, wchar_t letter, const T& f) {
        m[std::wstring(1, letter) + L":"] = f;
        m[std::wstring(1, letter) + L":\\"] = f;
    }
};

// Devices by path: each opens with the error given (0 opens it) and answers requests from its
// replies; a request without a reply fails. Every open, request and close is recorded.
struct FakeDevices : wipe::DeviceRequests {
    // A reply left at its defaults succeeds and returns no bytes; `ok` set to false fails the
    // request just as a missing reply does.
    struct Reply {
        bool ok = true;
        std::vector<uint8_t> bytes;
    };
    struct Device {
        DWORD openError = 0;
        // One reply for each request code, not used up by sending: a repeated request gets the
        // same answer.
        std::map<wipe::DeviceRequest, Reply> replies;
    };
    struct Sent {
        std::wstring path;
        wipe::DeviceRequest request;
        std::vector<uint8_t> input;
        // The room the caller offered, not the number of bytes it got back.
        DWORD outputSize;
    };
    std::map<std::wstring, Device> devices;
    std::vector<std::pair<std::wstring, DWORD>> opened;  // path, access
    std::vector<Sent> sent;
    // Successful opens less closes; 0 at the end of a test means that they balance.
    int open = 0;

    HANDLE Open(const std::wstring& path, DWORD access, DWORD& error) override {
        opened.emplace_back(path, access);
        auto it = devices.find(path);
        error = it == devices.end() ? ERROR_FILE_NOT_FOUND : it->second.openError;
        // A failed open is already in `opened`, but it gets no handle and does not raise the
        // count, so the caller owes no Close for it.
        if (error) return INVALID_HANDLE_VALUE;
        ++open;
        handles_.push_back(path);
        // The handle is the path's position in `handles_` counted from 1: the first open gives 1,
        // the second 2. It is therefore neither null nor INVALID_HANDLE_VALUE.
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handles_.size()));
    }
    bool Send(HANDLE device, wipe::DeviceRequest request, const void* in, DWORD inSize, void* out, DWORD outSize,
              DWORD& returned) override {
        // Undoes the numbering of Open. A null or invalid handle falls outside the list, and at()
        // throws. Entries are not removed by Close, so a closed handle still finds its path.
        const std::wstring& path = handles_.at(reinterpret_cast<intptr_t>(device) - 1);
        const auto* bytes = static_cast<const uint8_t*>(in);
        // Recorded before the reply is looked up, so failed requests are listed too. A null input
        // is stored as empty, whatever size came with it.
        sent.push_back({path, request, std::vector<uint8_t>(bytes, bytes + (in ? inSize : 0)), outSize});
        returned = 0;
        auto& replies = devices[path].replies;
        auto it = replies.find(request);
        if (it == replies.end() || !it->second.ok) return false;
        // A reply longer than the buffer is cut and still succeeds: 12 bytes into a buffer of 8
        // give `returned` 8.
        returned = static_cast<DWORD>(std::min<size_t>(outSize, it->second.bytes.size()));
        if (returned) std::memcpy(out, it->second.bytes.data(), returned);
        return true;
    }
    // The handle is not looked at, so closing one twice takes the count below the true number of
    // open devices.
    void Close(HANDLE) override { --open; }

private:
    std::vector<std::wstring> handles_;
};

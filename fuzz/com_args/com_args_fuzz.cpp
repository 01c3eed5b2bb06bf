// Every member of every class of the wipe library, taken from its type library, called through
// IDispatch as a careless or hostile caller would: left-out markers, values of every type by value
// and by reference, extreme numbers, empty and odd arrays, NULL texts and pointers, texts holding
// a NUL, too few and too many arguments. After each call the process's heaps are checked, the
// entries named by the part before a NUL are checked untouched, and over 10,000 calls a member
// may not grow the heaps beyond a small bound.
//
// Members that write only ever see the test's own scratch folder; drive members get read-only
// queries, and the free-space wipe only drive texts it refuses. Handles given are the test's
// own. Boxes are answered through the library's seam: a consent question only with OK when it
// names the scratch folder.
//
// COM_ARGS_FUZZ_CALLS sets the calls per member of the growth pass (10,000 by default),
// COM_ARGS_FUZZ_SECONDS adds a random pass of that many seconds per class for runs by hand,
// COM_ARGS_FUZZ_MEMBER limits the passes to one member, COM_ARGS_FUZZ_BUDGET_MS sets the time
// after which a long call is stopped (40 ms),
// COM_ARGS_FUZZ_VALIDATE sets how often the growth pass checks the heaps (every 512th call), and
// COM_ARGS_FUZZ_SEED the random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Erasmith.h"
#include "harness/harness.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/message_box.h"
#include "tests/wipe/com/dispatch_client.h"
#include "tests/harness/heap_watch.h"
#include "wipe/base/stop_flag.h"
#include "wipe/com/class_table.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Heap bytes a member may gain over the growth pass: room for caches that settle, far below
// even a few bytes lost per call.
constexpr int64_t kHeapGrowthBound = 24 * 1024;
// The commit charge moves in whole sub-heaps (1 MiB) as large requests come and go; four of them
// still catch a loss of a few hundred bytes a call.
constexpr int64_t kPrivateGrowthBound = 4 * 1024 * 1024;
// A call that runs longer is stopped through the library's stop flag, as a caller's Stop button
// would: the walkers' one- and two-second pauses end there too.
UINT CallBudgetMs() {
    static const UINT budget = static_cast<UINT>(EnvNumber("COM_ARGS_FUZZ_BUDGET_MS", 40));
    return budget;
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The call under way, printed when the process dies in it.
struct CurrentCall {
    std::string member;
    std::string arguments;
} g_current;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* e) {
    std::fprintf(stderr, "\nCRASH 0x%08lx in %s(%s)\n", e->ExceptionRecord->ExceptionCode, g_current.member.c_str(),
                 g_current.arguments.c_str());
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The folder the writing members get: files, a folder, and entries that must survive every call
// because only texts holding a NUL after their names reach them.
class Playground {
public:
    Playground() : root_(L"comfuzz") {
        work_ = root_ / L"work";
        file_ = work_ + L"\\data.bin";
        folder_ = work_ + L"\\sub";
        keptFile_ = root_ / L"kept.bin";
        keptFolder_ = root_ / L"keptdir";
        ::CreateDirectoryW(keptFolder_.c_str(), nullptr);
        root_.WriteFile(L"keptdir\\inside.tmp", "inside");
        root_.WriteFile(L"kept.bin", "kept bytes");
        Refresh();
        kept_ = Fingerprints();
    }
    // Puts the work folder back as it was before a call changed it.
    void Refresh() {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        const bool fileOk = ::GetFileAttributesExW(file_.c_str(), GetFileExInfoStandard, &data) &&
                            data.nFileSizeHigh == 0 && data.nFileSizeLow == 64 &&
                            data.dwFileAttributes == FILE_ATTRIBUTE_ARCHIVE;
        if (fileOk && ::GetFileAttributesW(folder_.c_str()) == FILE_ATTRIBUTE_DIRECTORY) return;
        ::SetCurrentDirectoryW(root_.path().c_str());
        harness::RemoveScratchTree(work_);
        ::CreateDirectoryW(work_.c_str(), nullptr);
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        root_.WriteFile(L"work\\data.bin", std::string(64, 'd'));
        root_.WriteFile(L"work\\sub\\a.tmp", "a");
        root_.WriteFile(L"work\\sub\\b.txt", "b");
        ::SetCurrentDirectoryW(work_.c_str());
    }
    std::wstring Fingerprints() const {
        return Fingerprint(keptFile_) + L"|" + Fingerprint(keptFolder_) + L"|" +
               Fingerprint(keptFolder_ + L"\\inside.tmp");
    }
    bool KeptUntouched() const { return Fingerprints() == kept_; }

    const std::wstring& work() const { return work_; }
    const std::wstring& file() const { return file_; }
    const std::wstring& folder() const { return folder_; }
    const std::wstring& keptFile() const { return keptFile_; }
    const std::wstring& keptFolder() const { return keptFolder_; }

private:
    static std::wstring Fingerprint(const std::wstring& path) {
        WIN32_FILE_ATTRIBUTE_DATA d{};
        if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return L"missing";
        return std::to_wstring(d.nFileSizeLow) + L"," + std::to_wstring(d.ftLastWriteTime.dwLowDateTime) + L"," +
               std::to_wstring(d.ftCreationTime.dwLowDateTime) + L"," + std::to_wstring(d.dwFileAttributes);
    }
    harness::ScratchFolder root_;
    std::wstring work_, file_, folder_, keptFile_, keptFolder_, kept_;
};

// Answers the library's boxes: consent only to wiping inside the work folder, OK to everything
// with no other choice, Cancel otherwise.
class FuzzBoxes : public rt::MessageBoxes {
public:
    explicit FuzzBoxes(const std::wstring& work) : work_(Lower(work)) {}
    int Show(const rt::MessageBoxRequest& r) override {
        ++shown;
        const UINT buttons = r.flags & MB_TYPEMASK;
        if (buttons == MB_OK) return IDOK;
        const std::wstring text = Lower(r.text);
        const std::wstring question = L"are you sure you want to wipe ";
        if (text.compare(0, question.size(), question) == 0) {
            const size_t line = text.find(L"\r\n");
            if (line == std::wstring::npos) return IDCANCEL;
            const std::wstring target =
                text.substr(question.size(), line == std::wstring::npos ? 0 : line - question.size());
            const std::wstring named = text.substr(line + 2, text.find(L"\r\n", line + 2) - line - 2);
            if (target.empty() && named.compare(0, work_.size(), work_) == 0 &&
                named.find(L"..") == std::wstring::npos) {
                ++consents;
                return IDOK;
            }
        }
        return IDCANCEL;
    }
    size_t shown = 0, consents = 0;

private:
    static std::wstring Lower(std::wstring s) {
        for (wchar_t& c : s) c = static_cast<wchar_t>(::towlower(c));
        return s;
    }
    std::wstring work_;
};

// Storage of one call's arguments: values by reference live here, and everything left in them
// after the call (the library's answers included) is freed here, as a caller frees its own.
class Arena {
public:
    ~Arena() { Clear(); }
    BSTR Text(const std::wstring& s) {
        return bstrs_.emplace_back(::SysAllocStringLen(s.data(), static_cast<UINT>(s.size())));
    }
    BSTR* TextSlot(const std::wstring* s) {
        return &bstrs_.emplace_back(s ? ::SysAllocStringLen(s->data(), static_cast<UINT>(s->size())) : nullptr);
    }
    LONG* LongSlot(LONG v) { return &longs_.emplace_back(v); }
    CY* CySlot(LONGLONG v) {
        CY c;
        c.int64 = v;
        return &cys_.emplace_back(c);
    }
    DATE* DateSlot(DATE v) { return &dates_.emplace_back(v); }
    SCODE* ScodeSlot(SCODE v) { return &scodes_.emplace_back(v); }
    SAFEARRAY** ArraySlot(SAFEARRAY* a) { return &arrays_.emplace_back(a); }
    VARIANT* VariantSlot() {
        VARIANT& v = variants_.emplace_back();
        ::VariantInit(&v);
        return &v;
    }
    // A handle on the work file, closed after the call unless the call closed it.
    LONG Handle(const std::wstring& path) {
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return -1;
        BY_HANDLE_FILE_INFORMATION info{};
        ::GetFileInformationByHandle(h, &info);
        handles_.push_back({h, info.nFileIndexLow, info.nFileIndexHigh});
        return static_cast<LONG>(reinterpret_cast<intptr_t>(h));
    }
    // Handles the library handed back through a variable: the caller's to close.
    void Returned(LONG h) {
        if (h > 0) handles_.push_back({reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)), 0, 0, true});
    }
    void Clear() {
        for (BSTR b : bstrs_) ::SysFreeString(b);
        for (SAFEARRAY* a : arrays_)
            if (a) ::SafeArrayDestroy(a);
        for (VARIANT& v : variants_) ::VariantClear(&v);
        for (LONG* l : handleVariables_) Returned(*l);
        for (const OwnedHandle& h : handles_) CloseIfOurs(h);
        bstrs_.clear();
        arrays_.clear();
        variants_.clear();
        longs_.clear();
        cys_.clear();
        dates_.clear();
        scodes_.clear();
        handles_.clear();
        handleVariables_.clear();
    }
    // A handle variable the library may fill.
    LONG* HandleVariable(LONG v) {
        LONG* slot = LongSlot(v);
        handleVariables_.push_back(slot);
        return slot;
    }

private:
    struct OwnedHandle {
        HANDLE h;
        DWORD indexLow, indexHigh;
        bool anyFile = false;
    };
    // The number may have been closed by the call and given to another file since: only the work
    // folder's files are closed, the one opened for the call by its identity.
    static void CloseIfOurs(const OwnedHandle& h) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(h.h, &info)) return;
        if (!h.anyFile && (info.nFileIndexLow != h.indexLow || info.nFileIndexHigh != h.indexHigh)) return;
        if (h.anyFile) {
            wchar_t name[MAX_PATH * 2] = {};
            if (!::GetFinalPathNameByHandleW(h.h, name, MAX_PATH * 2, 0) || !wcsstr(name, L"comfuzz")) return;
        }
        ::CloseHandle(h.h);
    }
    std::deque<BSTR> bstrs_;
    std::deque<SAFEARRAY*> arrays_;
    std::deque<VARIANT> variants_;
    std::deque<LONG> longs_;
    std::deque<CY> cys_;
    std::deque<DATE> dates_;
    std::deque<SCODE> scodes_;
    std::vector<OwnedHandle> handles_;
    std::vector<LONG*> handleVariables_;
};

// What a parameter stands for, by its name: texts naming entries get only scratch paths.
enum class Role { Any, Path, Drive, RefusedDrive, Handle, List, Data };

struct Candidate {
    std::string name;
    std::function<VARIANT(Arena&)> make;
};

VARIANT V(VARTYPE t) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = t;
    return v;
}
VARIANT Marker() {
    VARIANT v = V(VT_ERROR);
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}
std::wstring WithNul(const std::wstring& s) { return s + std::wstring(1, L'\0') + L"tail"; }

SAFEARRAY* Vector(VARTYPE t, ULONG n, LONG lower = 0) {
    SAFEARRAYBOUND b{n, lower};
    return ::SafeArrayCreate(t, 1, &b);
}
SAFEARRAY* Texts(const std::vector<const std::wstring*>& items) {
    SAFEARRAY* a = Vector(VT_BSTR, static_cast<ULONG>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            static_cast<BSTR*>(a->pvData)[i] =
                ::SysAllocStringLen(items[i]->data(), static_cast<UINT>(items[i]->size()));
    return a;
}
SAFEARRAY* VariantTexts(const std::vector<std::wstring>& items) {
    SAFEARRAY* a = Vector(VT_VARIANT, static_cast<ULONG>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        VARIANT& v = static_cast<VARIANT*>(a->pvData)[i];
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocStringLen(items[i].data(), static_cast<UINT>(items[i].size()));
    }
    return a;
}

// A list of Variants (element 0 `first`, the rest empty texts, a spare) whose elements named as
// the first of each pair are references to the second's.
VARIANT ReferringList(Arena& a, const std::vector<std::pair<size_t, size_t>>& references,
                      const std::wstring& first = L"") {
    VARIANT* v = a.VariantSlot();
    v->vt = VT_ARRAY | VT_VARIANT;
    v->parray = VariantTexts({first, L"", L"", L""});
    auto* slots = static_cast<VARIANT*>(v->parray->pvData);
    for (const auto& [from, to] : references) {
        ::VariantClear(&slots[from]);
        slots[from].vt = VT_BYREF | VT_VARIANT;
        slots[from].pvarVal = &slots[to];
    }
    return *v;
}

// The values every parameter is given, whatever it is: each type by value and by reference,
// extremes, the marker in its three shapes, NULL texts, pointers and arrays.
std::vector<Candidate> CommonCandidates() {
    auto num = [](const char* n, VARTYPE t, std::function<void(VARIANT&)> set) {
        return Candidate{n, [t, set](Arena&) {
                             VARIANT v = V(t);
                             set(v);
                             return v;
                         }};
    };
    std::vector<Candidate> c =
        {
            {"Empty", [](Arena&) { return V(VT_EMPTY); }},
            {"Null", [](Arena&) { return V(VT_NULL); }},
            {"Omitted", [](Arena&) { return Marker(); }},
            {"&Omitted",
             [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_ERROR);
        v.pscode = a.ScodeSlot(DISP_E_PARAMNOTFOUND);
        return v;
             }},
            {"&Variant(Omitted)",
             [](Arena& a) {
        VARIANT* in = a.VariantSlot();
        *in = Marker();
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = in;
        return v;
             }},
                           {"Error(E_FAIL)",
                            [](Arena&) {
        VARIANT v = V(VT_ERROR);
        v.scode = E_FAIL;
        return v;
                            }},
        num("I4(0)", VT_I4, [](VARIANT& v) { v.lVal = 0; }), num("I4(1)", VT_I4, [](VARIANT& v) { v.lVal = 1; }),
        num("I4(-1)", VT_I4, [](VARIANT& v) { v.lVal = -1; }),
        num("I4(max)", VT_I4, [](VARIANT& v) { v.lVal = INT32_MAX; }),
        num("I4(min)", VT_I4, [](VARIANT& v) { v.lVal = INT32_MIN; }),
        num("I4(65536)", VT_I4, [](VARIANT& v) { v.lVal = 65536; }),
        num("I2(-32768)", VT_I2, [](VARIANT& v) { v.iVal = -32768; }),
        num("UI1(255)", VT_UI1, [](VARIANT& v) { v.bVal = 255; }),
        num("R8(0.5)", VT_R8, [](VARIANT& v) { v.dblVal = 0.5; }),
        num("R8(-1e308)", VT_R8, [](VARIANT& v) { v.dblVal = -1e308; }),
        num("R8(NaN)", VT_R8, [](VARIANT& v) { v.dblVal = std::numeric_limits<double>::quiet_NaN(); }),
        num("R8(Inf)", VT_R8, [](VARIANT& v) { v.dblVal = std::numeric_limits<double>::infinity(); }),
        num("CY(max)", VT_CY, [](VARIANT& v) { v.cyVal.int64 = INT64_MAX; }),
        num("CY(min)", VT_CY, [](VARIANT& v) { v.cyVal.int64 = INT64_MIN; }),
        num("CY(1.5)", VT_CY, [](VARIANT& v) { v.cyVal.int64 = 15000; }),
        num("CY(2^40)", VT_CY, [](VARIANT& v) { v.cyVal.int64 = (1LL << 40) * 10000; }),
        num("DATE(max)", VT_DATE, [](VARIANT& v) { v.date = 2958465.99; }),
        num("DATE(-1e6)", VT_DATE, [](VARIANT& v) { v.date = -1e6; }),
        num("BOOL(true)", VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }),
        num("BOOL(5)", VT_BOOL, [](VARIANT& v) { v.boolVal = 5; }),
        num(
            "DECIMAL(big)", VT_DECIMAL,
            [](VARIANT& v) {
        v.decVal.Lo64 = UINT64_MAX;
        v.decVal.Hi32 = 7;
        v.vt = VT_DECIMAL;
            }),
        num("Dispatch(null)", VT_DISPATCH, [](VARIANT& v) { v.pdispVal = nullptr; }),
        num("Unknown(null)", VT_UNKNOWN, [](VARIANT& v) { v.punkVal = nullptr; }),
        num("BSTR(null)", VT_BSTR, [](VARIANT& v) { v.bstrVal = nullptr; }),
        {"BSTR('')",
         [](Arena& a) {
        VARIANT v = V(VT_BSTR);
        v.bstrVal = a.Text(L"");
        return v;
         }},
        {"BSTR('-1e400')",
         [](Arena& a) {
        VARIANT v = V(VT_BSTR);
        v.bstrVal = a.Text(L"-1e400");
        return v;
         }},
        {"BSTR('12')",
         [](Arena& a) {
        VARIANT v = V(VT_BSTR);
        v.bstrVal = a.Text(L"12");
        return v;
         }},
        {"&I4",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_I4);
        v.plVal = a.LongSlot(3);
        return v;
         }},
        {"&I4(null)",
         [](Arena&) {
        VARIANT v = V(VT_BYREF | VT_I4);
        v.plVal = nullptr;
        return v;
         }},
        {"&CY",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_CY);
        v.pcyVal = a.CySlot(70000);
        return v;
         }},
        {"&DATE",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_DATE);
        v.pdate = a.DateSlot(37000.25);
        return v;
         }},
        {"&BSTR('')",
         [](Arena& a) {
        std::wstring e;
        VARIANT v = V(VT_BYREF | VT_BSTR);
        v.pbstrVal = a.TextSlot(&e);
        return v;
         }},
        {"&BSTR(null)",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_BSTR);
        v.pbstrVal = a.TextSlot(nullptr);
        return v;
         }},
        {"&BSTR*(null)",
         [](Arena&) {
        VARIANT v = V(VT_BYREF | VT_BSTR);
        v.pbstrVal = nullptr;
        return v;
         }},
        {"&Variant(null)",
         [](Arena&) {
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = nullptr;
        return v;
         }},
        {"&Variant(Empty)",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = a.VariantSlot();
        return v;
         }},
        {"&Variant(I4)",
         [](Arena& a) {
        VARIANT* in = a.VariantSlot();
        in->vt = VT_I4;
        in->lVal = 9;
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = in;
        return v;
         }},
        {"&Variant(&Variant)",
         [](Arena& a) {
        VARIANT* in = a.VariantSlot();
        in->vt = VT_BYREF | VT_VARIANT;
        in->pvarVal = a.VariantSlot();
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = in;
        return v;
         }},
        {"Array(BSTR)['',null,null,null]",
         [](Arena& a) {
        std::wstring e;
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_BSTR;
        v->parray = Texts({&e, nullptr, nullptr, nullptr});
        return *v;
         }},
        {"Array(BSTR)[]",
         [](Arena& a) {
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_BSTR;
        v->parray = Vector(VT_BSTR, 0);
        return *v;
         }},
        {"Array(UI1)[3] from 1",
         [](Arena& a) {
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_UI1;
        v->parray = Vector(VT_UI1, 3, 1);
        return *v;
         }},
        {"Array(UI1)[16]",
         [](Arena& a) {
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_UI1;
        v->parray = Vector(VT_UI1, 16);
        return *v;
         }},
        {"Array(I4)[2x2]",
         [](Arena& a) {
        SAFEARRAYBOUND b[2] = {{2, 0}, {2, 0}};
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_I4;
        v->parray = ::SafeArrayCreate(VT_I4, 2, b);
        return *v;
         }},
        {"Array(null)",
         [](Arena&) {
        VARIANT v = V(VT_ARRAY | VT_BSTR);
        v.parray = nullptr;
        return v;
         }},
        {"Array(Variant)[mixed]",
         [](Arena& a) {
        VARIANT* v = a.VariantSlot();
        v->vt = VT_ARRAY | VT_VARIANT;
        v->parray = Vector(VT_VARIANT, 4);
        auto* s = static_cast<VARIANT*>(v->parray->pvData);
        s[0].vt = VT_BSTR;
        s[0].bstrVal = ::SysAllocString(L"b");
        s[1].vt = VT_I4;
        s[1].lVal = 3;
        s[2].vt = VT_NULL;
        return *v;
         }},
        {"&Array(BSTR)",
         [](Arena& a) {
        std::wstring e;
        VARIANT v = V(VT_BYREF | VT_ARRAY | VT_BSTR);
        v.pparray = a.ArraySlot(Texts({&e, nullptr}));
        return v;
         }},
        {"&Array(UI1)[8]",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_ARRAY | VT_UI1);
        v.pparray = a.ArraySlot(Vector(VT_UI1, 8));
        return v;
         }},
        {"&Array(null)",
         [](Arena& a) {
        VARIANT v = V(VT_BYREF | VT_ARRAY | VT_UI1);
        v.pparray = a.ArraySlot(nullptr);
        return v;
         }},
        {"&Variant(Array(Variant))",
         [](Arena& a) {
        VARIANT* in = a.VariantSlot();
        in->vt = VT_ARRAY | VT_VARIANT;
        in->parray = VariantTexts({L"c", L"a", L"b", L"a", L""});
        VARIANT v = V(VT_BYREF | VT_VARIANT);
        v.pvarVal = in;
        return v;
         }},
        };
    return c;
}

Candidate TextCandidate(const std::string& name, std::wstring text, bool byRef = false) {
    return {name, [text, byRef](Arena& a) {
                if (!byRef) {
                    VARIANT v = V(VT_BSTR);
                    v.bstrVal = a.Text(text);
                    return v;
                }
                VARIANT v = V(VT_BYREF | VT_BSTR);
                v.pbstrVal = a.TextSlot(&text);
                return v;
            }};
}

// Texts free of any meaning as a place.
std::vector<Candidate> FreeTexts() {
    return {TextCandidate("'abc'", L"abc"), TextCandidate("'Multiple'", L"Multiple"),
            TextCandidate("'a<NUL>b'", WithNul(L"a")), TextCandidate("long", std::wstring(70000, L'x')),
            TextCandidate("&'abc'", L"abc", true)};
}

std::vector<Candidate> PathTexts(const Playground& p) {
    return {TextCandidate("file", p.file()),
            TextCandidate("folder", p.folder()),
            TextCandidate("missing", p.work() + L"\\missing\\x.bin"),
            TextCandidate("relative", L"rel.bin"),
            TextCandidate("kept file<NUL>", WithNul(p.keptFile())),
            TextCandidate("kept folder<NUL>", WithNul(p.keptFolder())),
            TextCandidate("kept folder\\new<NUL>", WithNul(p.keptFolder() + L"\\new")),
            TextCandidate("overlong", p.work() + L"\\" + std::wstring(40000, L'y')),
            TextCandidate("wildcard", p.work() + L"\\*"),
            TextCandidate("&file", p.file(), true)};
}

std::vector<Candidate> DriveTexts(bool refusedOnly) {
    std::vector<Candidate> c = {TextCandidate("'C<NUL>'", WithNul(L"C:")), TextCandidate("'1:'", L"1:"),
                                TextCandidate("'CC:'", L"CC:"), TextCandidate("'C'", L"C")};
    if (!refusedOnly) {
        for (const wchar_t* d : {L"C:", L"C:\\", L"Q:", L"0", L"7", L"\\\\.\\C:"})
            c.push_back(TextCandidate(Narrow(d), d));
    }
    return c;
}

// Candidates for one parameter.
std::vector<Candidate> CandidatesFor(Role role, const Playground& p) {
    std::vector<Candidate> c;
    switch (role) {
        case Role::Path: c = PathTexts(p); break;
        case Role::Drive: c = DriveTexts(false); break;
        case Role::RefusedDrive: c = DriveTexts(true); break;
        case Role::Handle: {
            const std::wstring file = p.file();
            c = {{"handle",
                  [file](Arena& a) {
                VARIANT v = V(VT_I4);
                v.lVal = a.Handle(file);
                return v;
                  }},
                 {"&handle",
                  [file](Arena& a) {
                VARIANT v = V(VT_BYREF | VT_I4);
                v.plVal = a.HandleVariable(a.Handle(file));
                return v;
                  }},
            {"&0",
             [](Arena& a) {
                VARIANT v = V(VT_BYREF | VT_I4);
                v.plVal = a.HandleVariable(0);
                return v;
             }},
                {"&Variant(I4 0)", [](Arena& a) {
                     VARIANT* in = a.VariantSlot();
                     in->vt = VT_I4;
                     VARIANT v = V(VT_BYREF | VT_VARIANT);
                     v.pvarVal = in;
                     return v;
                 }}};
            break;
        }
        case Role::List: {
            const std::wstring file = p.file(), folder = p.folder(), keptNul = WithNul(p.keptFile());
            c = {{"[file, spare]",
                  [file](Arena& a) {
                VARIANT* v = a.VariantSlot();
                v->vt = VT_ARRAY | VT_BSTR;
                v->parray = Texts({&file, nullptr});
                return *v;
                  }},
                 {"[folder, names]",
                  [folder](Arena& a) {
                VARIANT* v = a.VariantSlot();
                v->vt = VT_ARRAY | VT_VARIANT;
                v->parray = VariantTexts({folder, L"a.tmp", WithNul(L"b.txt"), L""});
                return *v;
                  }},
            {"[kept<NUL>, spare]",
             [keptNul](Arena& a) {
                VARIANT* v = a.VariantSlot();
                v->vt = VT_ARRAY | VT_BSTR;
                v->parray = Texts({&keptNul, nullptr});
                return *v;
             }},
                {"&Variant([folder])",
                 [folder](Arena& a) {
                VARIANT* in = a.VariantSlot();
                in->vt = VT_ARRAY | VT_VARIANT;
                in->parray = VariantTexts({folder, L""});
                VARIANT v = V(VT_BYREF | VT_VARIANT);
                v.pvarVal = in;
                return v;
                 }},
                // Elements that refer to themselves or to each other: no chain may be followed
                // for good.
                {"[&self, spare]",
                 [](Arena& a) {
                return ReferringList(a, {{0, 0}});
                 }},
                {"[folder, &2, &1, spare]", [folder](Arena& a) {
                     return ReferringList(a, {{1, 2}, {2, 1}}, folder);
                 }}};
            break;
        }
        case Role::Any: c = FreeTexts(); break;
        case Role::Data: break;
    }
    // Non-text values convert to texts like "0" or "True", which name no scratch entry, no drive
    // the free-space wipe takes and nothing a path member acts on outside the work folder.
    // Handles get no number that could be a real handle of the process.
    static const char* const kHandleSafe[] = {"Empty",
                                              "Null",
                                              "Omitted",
                                              "&Omitted",
                                              "&Variant(Omitted)",
                                              "Error(E_FAIL)",
                                              "I4(0)",
                                              "I4(-1)",
                                              "I4(min)",
                                              "I2(-32768)",
                                              "R8(-1e308)",
                                              "R8(NaN)",
                                              "CY(max)",
                                              "CY(min)",
                                              "DECIMAL(big)",
                                              "Dispatch(null)",
                                              "Unknown(null)",
                                              "BSTR(null)",
                                              "BSTR('')",
                                              "BSTR('-1e400')",
                                              "&I4(null)",
                                              "&BSTR*(null)",
                                              "&Variant(null)",
                                              "&Variant(Empty)",
                                              "&Variant(&Variant)",
                                              "Array(BSTR)['',null,null,null]",
                                              "Array(null)",
                                              "&Array(UI1)[8]"};
    for (Candidate& k : CommonCandidates()) {
        const bool textual = k.name.rfind("BSTR('", 0) == 0 || k.name.rfind("&BSTR('", 0) == 0;
        if (textual && (role == Role::Path || role == Role::RefusedDrive)) continue;
        if (role == Role::Handle &&
            std::none_of(std::begin(kHandleSafe), std::end(kHandleSafe), [&](const char* n) { return k.name == n; })) {
            continue;
        }
        c.push_back(std::move(k));
    }
    return c;
}

Role RoleOf(const std::wstring& member, const std::wstring& param) {
    if (member == L"WipeTheFreeSpace" && param == L"strDrive") return Role::RefusedDrive;
    if (param == L"strDrive") return Role::Drive;
    if (param == L"strFilename" || param == L"strPath" || member == L"PathFileName") return Role::Path;
    if (param == L"hFile") return Role::Handle;
    if (param == L"avntList") return Role::List;
    return Role::Any;
}

struct FuzzMember {
    std::wstring name;
    DISPID id = 0;
    WORD flags = 0;
    std::vector<std::vector<Candidate>> params;  // candidates of each parameter
    size_t required = 0;
    bool acts = false;  // may act on files, folders or drives, or run long
};

// The members of a class's dual interface, as its type library lists them.
std::vector<FuzzMember> MembersOf(IDispatch* object, const Playground& p) {
    std::vector<FuzzMember> out;
    rt::ComPtr<ITypeInfo> info, vtable;
    if (FAILED(object->GetTypeInfo(0, 0, info.put()))) return out;
    HREFTYPE ref = 0;
    if (SUCCEEDED(info->GetRefTypeOfImplType(-1, &ref))) info->GetRefTypeInfo(ref, vtable.put());
    ITypeInfo* t = vtable ? vtable.get() : info.get();
    TYPEATTR* attr = nullptr;
    t->GetTypeAttr(&attr);
    const WORD count = attr->cFuncs;
    t->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(t->GetFuncDesc(i, &f))) continue;
        BSTR names[32] = {};
        UINT got = 0;
        t->GetNames(f->memid, names, 32, &got);
        FuzzMember m;
        m.name = names[0] ? names[0] : L"?";
        m.id = f->memid;
        m.acts = f->invkind == INVOKE_FUNC;
        m.flags = f->invkind == INVOKE_FUNC          ? DISPATCH_METHOD
                  : f->invkind == INVOKE_PROPERTYGET ? DISPATCH_PROPERTYGET
                                                     : DISPATCH_PROPERTYPUT;
        if (m.flags == DISPATCH_PROPERTYPUT) m.name = L"put_" + m.name;
        for (SHORT k = 0; k < f->cParams; ++k) {
            const USHORT pf = f->lprgelemdescParam[k].paramdesc.wParamFlags;
            if (pf & PARAMFLAG_FRETVAL) continue;
            const std::wstring param = static_cast<UINT>(k + 1) < got && names[k + 1] ? names[k + 1] : L"";
            const Role role = RoleOf(f->invkind == INVOKE_PROPERTYPUT ? names[0] : m.name, param);
            m.acts = m.acts || role != Role::Any;
            m.params.push_back(CandidatesFor(role, p));
            if (!(pf & PARAMFLAG_FOPT)) m.required = m.params.size();
        }
        for (UINT n = 0; n < got; ++n) ::SysFreeString(names[n]);
        t->ReleaseFuncDesc(f);
        out.push_back(std::move(m));
    }
    return out;
}

// One call's shape: the candidate of each parameter given (-1: left out), and an extra argument.
struct Shape {
    std::vector<int> pick;
    bool extra = false;
    bool namedFirst = false;  // the first argument passed by its parameter's name
};

// Sets the stop flag when a call runs past its budget; the library polls it in every loop.
void CALLBACK StopLongCall(HWND, UINT, UINT_PTR, DWORD) { wipe::SetStopProcessing(true); }

class Fuzzer {
public:
    // `touchesFiles`: the class has members that act on files or drives, checked after each call;
    // `runsLong`: its calls may run for long and get a time budget.
    Fuzzer(REFCLSID clsid, const char* className, bool touchesFiles, bool runsLong)
        : touchesFiles_(touchesFiles), runsLong_(runsLong), clsid_(clsid), className_(className), boxes_(play_.work()) {
        object_ = Make();
    }

    // A sink for the wipe class's events, so that they are built and sent.
    struct Sink : WipeEventSink {
        void OnEvent(DISPID, const DISPPARAMS&) override { ++events; }
        size_t events = 0;
    };

    rt::ComPtr<IDispatch> Make() {
        rt::ComPtr<IDispatch> object = CreateInProcess(clsid_);
        auto container = object.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        rt::ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
        if (container && SUCCEEDED(container->FindConnectionPoint(DIID___cWipe, point.put())))
            point->Advise(&sink_, &cookie);
        return object;
    }

    // Sane settings for the wipe class before each member: the property members' own calls
    // leave it anything.
    void Settle() {
        if (clsid_ != CLSID_cWipe) return;
        struct {
            const wchar_t* name;
            LONG value;
        } settings[] = {{L"Passes", 1},      {L"WipeMethod", 1}, {L"TypeTarget", 1},
                        {L"FloppyDrive", 0}, {L"USB_Drive", 0},  {L"LogData", -1}};
        for (const auto& s : settings) {
            DISPID id = 0;
            LPOLESTR name = const_cast<LPOLESTR>(s.name);
            object_->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
            VARIANT v = V(VT_I4);
            v.lVal = s.value;
            DISPID put = DISPID_PROPERTYPUT;
            DISPPARAMS p{&v, &put, 1, 1};
            object_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
        }
    }

    // Calls `m` with the arguments `s` picks; false when the call broke a rule (recorded).
    bool Call(const FuzzMember& m, const Shape& s, bool validate) {
        const bool acts = m.acts && touchesFiles_;
        if (acts) play_.Refresh();
        wipe::SetStopProcessing(false);
        Arena arena;
        std::vector<VARIANT> args;  // first argument first
        std::string described;
        for (size_t k = 0; k < s.pick.size(); ++k) {
            if (s.pick[k] < 0) break;
            const Candidate& c = m.params[k][static_cast<size_t>(s.pick[k])];
            args.push_back(c.make(arena));
            described += (k ? ", " : "") + c.name;
        }
        if (s.extra) {
            args.push_back(V(VT_I4));
            described += ", +I4";
        }
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID named[2] = {DISPID_PROPERTYPUT, 0};
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        if (m.flags == DISPATCH_PROPERTYPUT && !reversed.empty()) {
            params.rgdispidNamedArgs = named;
            params.cNamedArgs = 1;
        } else if (s.namedFirst && reversed.size() == 1) {
            named[0] = 0;
            params.rgdispidNamedArgs = named;
            params.cNamedArgs = 1;
            described += " (named)";
        }
        g_current.member = className_ + "." + Narrow(m.name);
        g_current.arguments = described;
        VARIANT result;
        ::VariantInit(&result);
        EXCEPINFO exception{};
        UINT argError = 0;
        const UINT_PTR timer = runsLong_ && m.acts ? ::SetTimer(nullptr, 0, CallBudgetMs(), StopLongCall) : 0;
        const WORD flags = m.flags == DISPATCH_PROPERTYGET ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : m.flags;
        object_->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &exception, &argError);
        if (timer) {
            ::KillTimer(nullptr, timer);
            // A timer message of a call that ended before its budget.
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {}
        }
        ::VariantClear(&result);
        ::SysFreeString(exception.bstrSource);
        ::SysFreeString(exception.bstrDescription);
        ::SysFreeString(exception.bstrHelpFile);
        arena.Clear();
        ++calls;
        bool ok = true;
        if (validate && !heapwatch::HeapsValid()) {
            ADD_FAILURE() << "heap damaged after " << g_current.member << "(" << described << ")";
            ok = false;
        }
        if (acts && !play_.KeptUntouched()) {
            ADD_FAILURE() << g_current.member << "(" << described << ") acted on an entry named before a NUL";
            ok = false;
        }
        return ok;
    }

    // Every candidate of every parameter once, the others at their first candidate; then the
    // counts around the declared ones.
    std::vector<Shape> Sweep(const FuzzMember& m) {
        std::vector<Shape> shapes;
        const size_t n = m.params.size();
        for (size_t k = 0; k < n; ++k) {
            for (size_t c = 0; c < m.params[k].size(); ++c) {
                Shape s;
                s.pick.assign(n, 0);
                s.pick[k] = static_cast<int>(c);
                shapes.push_back(s);
            }
        }
        Shape none;
        none.pick.assign(n, -1);
        shapes.push_back(none);
        if (n > 0) {
            Shape fewer;
            fewer.pick.assign(n, 0);
            fewer.pick[n - 1] = -1;
            shapes.push_back(fewer);
            Shape named;
            named.pick.assign(n, -1);
            named.pick[0] = 0;
            named.namedFirst = true;
            shapes.push_back(named);
        }
        Shape extra;
        extra.pick.assign(n, 0);
        extra.extra = true;
        shapes.push_back(extra);
        return shapes;
    }

    Shape Random(const FuzzMember& m) {
        Shape s;
        const size_t n = m.params.size();
        s.pick.assign(n, -1);
        size_t given = n;
        if (rng_() % 8 == 0) given = rng_() % (n + 1);
        for (size_t k = 0; k < given; ++k) s.pick[k] = static_cast<int>(rng_() % m.params[k].size());
        s.extra = given == n && rng_() % 32 == 0;
        return s;
    }

    // The sweep with the heaps checked after each call, then `count` calls whose heap growth is
    // measured after a warm-up.
    void Run(int count) {
        rt::ScopedMessageBoxes scope(boxes_);
        const auto members = MembersOf(object_.get(), play_);
        ASSERT_FALSE(members.empty()) << className_;
        const char* only = std::getenv("COM_ARGS_FUZZ_MEMBER");
        for (const FuzzMember& m : members) {
            if (only && *only && Narrow(m.name) != only) continue;
            Settle();
            const auto sweep = Sweep(m);
            for (const Shape& s : sweep) Call(m, s, true);
            for (int i = 0; i < 200; ++i)
                Call(m, i % 2 ? sweep[static_cast<size_t>(i) % sweep.size()] : Random(m), false);
            // What a member stores (a property's text) is the same before and after the measure.
            Call(m, sweep.front(), false);
            const auto started = std::chrono::steady_clock::now();
            const int64_t heapBefore = heapwatch::HeapBytesInUse();
            const int64_t privateBefore = heapwatch::PrivateBytes();
            for (int i = 0; i < count; ++i) {
                // Half the calls repeat the sweep's shapes, half are drawn at random.
                const Shape s = i % 2 ? sweep[static_cast<size_t>(i / 2) % sweep.size()] : Random(m);
                Call(m, s, i % validateEvery_ == 0);
            }
            Call(m, sweep.front(), false);
            ASSERT_TRUE(heapwatch::HeapsValid()) << className_ << "." << Narrow(m.name);
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            const int64_t heapGrowth = heapwatch::HeapBytesInUse() - heapBefore;
            const int64_t privateGrowth = heapwatch::PrivateBytes() - privateBefore;
            Report("  " + Narrow(m.name) + ": " + std::to_string(sweep.size()) + " shapes, heap " +
                   std::to_string(heapGrowth) + " B, private " + std::to_string(privateGrowth) + " B over " +
                   std::to_string(count) + " calls, " + std::to_string(ms.count()) + " ms");
            EXPECT_LT(heapGrowth, kHeapGrowthBound) << className_ << "." << Narrow(m.name);
            EXPECT_LT(privateGrowth, kPrivateGrowthBound) << className_ << "." << Narrow(m.name);
        }
        const int seconds = EnvNumber("COM_ARGS_FUZZ_SECONDS", 0);
        if (seconds > 0) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            size_t made = 0;
            while (std::chrono::steady_clock::now() < end) {
                const FuzzMember& m = members[rng_() % members.size()];
                if (made++ % 997 == 0) {
                    object_ = Make();
                    Settle();
                }
                Call(m, Random(m), made % 64 == 0);
            }
            ASSERT_TRUE(heapwatch::HeapsValid());
        }
        object_.reset();
        Report(className_ + ": " + std::to_string(calls) + " calls, " + std::to_string(boxes_.shown) +
               " boxes answered (" + std::to_string(boxes_.consents) + " consents), " + std::to_string(sink_.events) +
               " events");
    }

    size_t calls = 0;

private:
    const bool touchesFiles_, runsLong_;
    // How often the growth pass checks the heaps (every call: COM_ARGS_FUZZ_VALIDATE=1).
    const int validateEvery_ = std::max(1, EnvNumber("COM_ARGS_FUZZ_VALIDATE", 512));
    CLSID clsid_;
    std::string className_;
    Playground play_;
    FuzzBoxes boxes_;
    Sink sink_;
    rt::ComPtr<IDispatch> object_;
    std::mt19937 rng_{static_cast<unsigned>(EnvNumber("COM_ARGS_FUZZ_SEED", 31))};
};

class ComArgsFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ::SetUnhandledExceptionFilter(ReportCrash);
    }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void TearDown() override { wipe::SetStopProcessing(false); }
    static int Calls() { return EnvNumber("COM_ARGS_FUZZ_CALLS", 10000); }
};

TEST_F(ComArgsFuzz, cOperSystem) { Fuzzer(CLSID_cOperSystem, "cOperSystem", false, false).Run(Calls()); }
TEST_F(ComArgsFuzz, cBigFiles) { Fuzzer(CLSID_cBigFiles, "cBigFiles", true, false).Run(Calls()); }
TEST_F(ComArgsFuzz, cDiskInfo) { Fuzzer(CLSID_cDiskInfo, "cDiskInfo", true, false).Run(Calls()); }
TEST_F(ComArgsFuzz, cFileDate) { Fuzzer(CLSID_cFileDate, "cFileDate", true, false).Run(Calls()); }
TEST_F(ComArgsFuzz, cPrng) { Fuzzer(CLSID_cPrng, "cPrng", false, true).Run(Calls()); }
TEST_F(ComArgsFuzz, cWipe) { Fuzzer(CLSID_cWipe, "cWipe", true, true).Run(Calls()); }

}  // namespace

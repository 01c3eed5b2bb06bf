/*
 * Builds and tests path text, turns byte counts into readable sizes and rejects text holding a
 * NUL. The functions keep no state between calls, so their order is free. The file and folder
 * tests and GetLongPathName ask the file system about the path, while the qualifying, trimming and
 * shortening helpers work on the text alone. Both FormatByteSize overloads end in the CY one, and
 * ShrinkToFit and GetLongPathName cut fixed-size system buffers with TrimNulls.
 */
#include "wipe/base/path_utils.h"

#include <shlwapi.h>
#include <algorithm>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/number_text.h"

namespace wipe {
namespace {

// The view need not end in a NUL, so it is copied into a string before the system call.
DWORD AttributesOf(std::wstring_view path) {
    std::wstring p(path);
    return ::GetFileAttributesW(p.c_str());
}

// Compares ordinally, so the result does not depend on the user's locale.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
               CSTR_EQUAL;
}

}  // namespace

std::wstring QualifyPath(std::wstring_view path) {
    std::wstring p = rt::Trim(path);
    if (p.empty() || p.back() != L'\\') p += L'\\';
    return p;
}

std::wstring UnQualifyPath(std::wstring_view path) {
    std::wstring p = rt::Trim(path);
    if (!p.empty() && p.back() == L'\\') p.pop_back();
    return p;
}

std::wstring GetFolderPart(std::wstring_view path) {
    size_t at = path.rfind(L'\\');
    return at == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, at + 1));
}

bool IsPathAFile(std::wstring_view path) {
    DWORD a = AttributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsPathAFolder(std::wstring_view path) {
    DWORD a = AttributesOf(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit included, so without the first
    // test a missing path would count as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FormatByteSize(const CY& size, int decimals) {
    static const wchar_t* const kUnits[] = {L"Bytes", L"KB", L"MB", L"GB", L"TB"};
    if (size.int64 <= 0) return {};
    decimals = std::clamp(decimals, 1, 4);
    CY value = size;
    // CY holds ten-thousandths, so the limit below is 1023 units. 1536 bytes are stored as
    // 15360000, exceed it and become 1.5 KB; 1023 bytes stay Bytes. TB is the last unit, however
    // large the number.
    int unit = 0;
    // Each step is stored back as CURRENCY, so it is rounded to 4 decimals as it goes.
    while (value.int64 > 1023 * 10000LL && unit < 4) {
        if (FAILED(::VarCyFromR8(static_cast<double>(value.int64) / 10000.0 / 1024.0, &value))) return {};
        ++unit;
    }
    std::wstring number = FormatDecimals(value, decimals);
    if (number.empty()) return {};
    return number + L" " + kUnits[unit];
}

std::wstring FormatByteSize(int64_t bytes, int decimals) { return FormatByteSize(CurrencyOf(bytes), decimals); }

// Looks up each successively longer prefix and joins the stored names. For "C:\a\b" it queries
// "C:\a", then "C:\a\b", and puts "C:" before the collected "\a\b".
std::wstring GetLongPathName(std::wstring_view path) {
    try {
        if (rt::Trim(path).empty()) return {};
        std::wstring p(path);
        // The closing backslash lets the loop find the end of the last component like any other.
        if (p.back() != L'\\') p += L'\\';
        std::wstring result;
        // Positions 1 to 3 hold the drive letter, the colon and the root backslash.
        size_t at = p.size() > 3 ? p.find(L'\\', 3) : std::wstring::npos;
        while (at != std::wstring::npos) {
            WIN32_FIND_DATAW found{};
            rt::UniqueFind find(::FindFirstFileW(p.substr(0, at).c_str(), &found));
            if (!find) return {};
            std::wstring name = TrimNulls(found.cFileName);
            if (rt::Trim(name).empty()) return {};
            result += L'\\';
            result += name;
            at = p.find(L'\\', at + 1);
        }
        return p.substr(0, 2) + result;
    } catch (...) {
        ReportError(kModuleCommon, L"GetLongPathName");
        return {};
    }
}

bool IsRootPath(std::wstring_view path) {
    std::wstring p(path);
    return ::PathIsRootW(p.c_str()) != FALSE;
}

bool HoldsNul(std::wstring_view text) { return text.find(L'\0') != std::wstring_view::npos; }

void RefuseNulPath(std::wstring_view path, std::wstring_view routine) {
    if (HoldsNul(path)) RaiseValidation(routine, L"The path holds a NUL character: it names no file or folder.");
}

void RefuseNulDrive(std::wstring_view drive, std::wstring_view routine) {
    if (HoldsNul(drive)) RaiseValidation(routine, L"The drive name holds a NUL character: it names no drive.");
}

std::wstring TrimNulls(std::wstring_view text) {
    size_t at = text.find(L'\0');
    return std::wstring(at == std::wstring_view::npos ? text : text.substr(0, at));
}

std::wstring ShrinkToFit(std::wstring_view path, int maximum) {
    std::wstring text = rt::Trim(TrimNulls(path));
    std::wstring drive = text.size() >= 3 && text[2] == L'\\' ? text.substr(0, 3) : std::wstring();
    // The length is compared as a signed number, so a negative maximum is not converted to a huge
    // unsigned one.
    if (static_cast<int64_t>(text.size()) <= maximum) return text;
    // The system writes at most `limit` characters, NUL included; the buffer always holds them.
    UINT limit = static_cast<UINT>(std::max(maximum, 0)) + 1;
    std::vector<wchar_t> buffer(std::max<size_t>(MAX_PATH, limit) + 1, L'\0');
    ::PathCompactPathExW(buffer.data(), text.c_str(), limit, 0);
    std::wstring result = TrimNulls(std::wstring_view(buffer.data(), buffer.size()));
    // Puts the drive back when shortening has dropped it. Without a drive the prefix is empty, and
    // adding it changes nothing.
    if (!SameIgnoringCase(std::wstring_view(result).substr(0, 3), drive)) result = drive + result;
    return TrimNulls(result);
}

}  // namespace wipe

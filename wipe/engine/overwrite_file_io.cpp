#include "wipe/engine/overwrite_file_io.h"

#include <windows.h>
#include <algorithm>

#include "runtime/core/handles.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/messages.h"

namespace wipe {
namespace {

constexpr DWORD kLinkOrFolder = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
// ReadFile and WriteFile move at most this much per call.
constexpr size_t kMaxPiece = 1u << 30;

bool MoveTo(HANDLE file, int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return position >= 0 && ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != FALSE;
}

// The path of `name` with the entry's own long name as its last part, which is the name the
// system reports for the file when no link was followed; empty when there is no such entry.
std::wstring LongEntryName(const std::wstring& name) {
    WIN32_FIND_DATAW entry;
    rt::UniqueFind find(::FindFirstFileW(name.c_str(), &entry));
    size_t slash = name.find_last_of(L'\\');
    if (!find || slash == std::wstring::npos) return {};
    return name.substr(0, slash + 1) + entry.cFileName;
}

// True when the open file is a link, a folder, or was reached through a link that the system
// followed although asked not to (some systems show a file link as a plain file and open its
// destination). A hard link is the file itself under another name and resolves to that name.
bool IsLinkOrFolder(HANDLE file, const std::wstring& name) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & kLinkOrFolder) != 0) return true;
    std::wstring longName = LongEntryName(name);
    return longName.empty() || !HandleIsEntry(file, longName);
}

// Opens a plain file itself, never a link's destination. `why` tells a path that is not a plain
// file from one that cannot be opened now.
rt::UniqueFile OpenPlainFile(const std::wstring& path, DWORD access, DWORD flags, PrepareResult& why) {
    std::wstring name = ExtendedLengthPath(path);
    rt::UniqueFile file;
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    why = PrepareResult::NotAFile;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kLinkOrFolder) != 0) return file;
    file.reset(::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        DWORD error = ::GetLastError();
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PrepareResult::NotAFile
                                                                            : PrepareResult::Unavailable;
        return file;
    }
    if (IsLinkOrFolder(file.get(), name)) {
        file.reset();
        return file;
    }
    why = PrepareResult::Ready;
    return file;
}

// The failure reports keep the file class's texts: to the user this is the same file access.
void ReportFailure(const wchar_t* routine, const wchar_t* text) { ErrorMsg(kModuleBigFiles, routine, text); }

class SystemTarget : public OverwriteTarget {
public:
    explicit SystemTarget(rt::UniqueFile file) : owned_(std::move(file)), file_(owned_.get()) {}
    // A handle that stays its owner's.
    explicit SystemTarget(HANDLE borrowed) : file_(borrowed) {}

    bool Write(int64_t position, const std::vector<uint8_t>& data) override {
        if (!Transfer(position, const_cast<uint8_t*>(data.data()), data.size(), true)) return false;
        ::FlushFileBuffers(file_);
        return true;
    }

    bool Read(int64_t position, std::vector<uint8_t>& data) override {
        return Transfer(position, data.data(), data.size(), false);
    }

private:
    // Moves `size` bytes at `position`. A read ends early at the end of the file; a write that
    // moves nothing (a full disk) leaves bytes unwritten and fails.
    bool Transfer(int64_t position, uint8_t* bytes, size_t size, bool write) {
        const wchar_t* routine = write ? L"API_WriteFile" : L"API_ReadFile";
        if (!MoveTo(file_, position)) {
            ReportFailure(routine, write ? L"Failed to set write file pointer." : L"Failed to set read file pointer.");
            return false;
        }
        size_t done = 0;
        while (done < size) {
            DWORD piece = static_cast<DWORD>(std::min(kMaxPiece, size - done));
            DWORD moved = 0;
            BOOL ok = write ? ::WriteFile(file_, bytes + done, piece, &moved, nullptr)
                            : ::ReadFile(file_, bytes + done, piece, &moved, nullptr);
            if (!ok || (write && moved == 0)) {
                ReportFailure(routine, write ? L"Failed to write to file." : L"Failed to read file.");
                return false;
            }
            if (moved == 0) break;
            done += moved;
        }
        return true;
    }

    rt::UniqueFile owned_;
    HANDLE file_;
};

class HeldFiles : public OverwriteFiles {
public:
    explicit HeldFiles(HANDLE file) : file_(file) {}

    PrepareResult PrepareFile(const std::wstring&) override {
        FILE_BASIC_INFO basic{};
        if (!::GetFileInformationByHandleEx(file_, FileBasicInfo, &basic, sizeof basic)) return PrepareResult::Unavailable;
        if (basic.FileAttributes & kLinkOrFolder) return PrepareResult::NotAFile;
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        return ::SetFileInformationByHandle(file_, FileBasicInfo, &basic, sizeof basic) ? PrepareResult::Ready
                                                                                         : PrepareResult::Unavailable;
    }

    int64_t FileSize(const std::wstring&) override {
        LARGE_INTEGER size{};
        return ::GetFileSizeEx(file_, &size) ? size.QuadPart : 0;
    }

    std::unique_ptr<OverwriteTarget> Open(const std::wstring&) override { return std::make_unique<SystemTarget>(file_); }

private:
    HANDLE file_;
};

class SystemFiles : public OverwriteFiles {
public:
    PrepareResult PrepareFile(const std::wstring& path) override {
        // The attributes are changed through the checked handle, so they are the file's own.
        PrepareResult result;
        rt::UniqueFile file = OpenPlainFile(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, result);
        if (!file) return result;
        FILE_BASIC_INFO basic{};
        if (!::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic)) return PrepareResult::Unavailable;
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        return ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic) ? PrepareResult::Ready
                                                                                              : PrepareResult::Unavailable;
    }

    int64_t FileSize(const std::wstring& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        std::wstring name = ExtendedLengthPath(path);
        if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return 0;
        return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    }

    std::unique_ptr<OverwriteTarget> Open(const std::wstring& path) override {
        // Checked again on every open: a file replaced by a link between passes is refused.
        PrepareResult why;
        rt::UniqueFile file = OpenPlainFile(path, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_WRITE_THROUGH, why);
        if (!file) return nullptr;
        return std::make_unique<SystemTarget>(std::move(file));
    }
};

}  // namespace

std::unique_ptr<OverwriteFiles> HeldFileAccess(HANDLE file) { return std::make_unique<HeldFiles>(file); }

OverwriteFiles& SystemOverwriteFiles() {
    static SystemFiles files;
    return files;
}

std::wstring ExtendedLengthPath(std::wstring_view path) {
    std::wstring text(path);
    if (text.size() < MAX_PATH || text.rfind(L"\\\\?\\", 0) == 0 || text.rfind(L"\\\\.\\", 0) == 0) return text;
    DWORD needed = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return text;
    std::wstring full(needed, L'\0');
    DWORD length = ::GetFullPathNameW(text.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return text;
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return text;
}

}  // namespace wipe

/*
 * Gives the overwrite engines their access to real files through the Windows API. SystemFiles
 * prepares a file, reports its size and opens it as a SystemTarget, which then reads and writes at
 * absolute positions. PrepareFile belongs before Open, since it clears the read-only attribute
 * that would make opening for writing fail. Paths pass through ExtendedLengthPath first, so long
 * ones work too. Links and folders are refused both by path and again on the open handle.
 */
#include "wipe/overwrite_file_io.h"

#include <windows.h>
#include <algorithm>

#include "runtime/handles.h"
#include "wipe/library_errors.h"
#include "wipe/messages.h"

namespace wipe {
namespace {

constexpr DWORD kLinkOrFolder = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
// ReadFile and WriteFile move at most this much per call.
constexpr size_t kMaxPiece = 1u << 30;

// A negative position is refused before the system is asked. Each read and write sets its own
// position, so neither depends on where the last one ended.
bool MoveTo(HANDLE file, int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return position >= 0 && ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != FALSE;
}

// The failure reports keep the file class's texts: to the user this is the same file access.
void ReportFailure(const wchar_t* routine, const wchar_t* text) { ErrorMsg(kModuleBigFiles, routine, text); }

class SystemTarget : public OverwriteTarget {
public:
    // Takes over the handle, which is closed when the target is destroyed.
    explicit SystemTarget(rt::UniqueFile file) : file_(std::move(file)) {}

    bool Write(int64_t position, const std::vector<uint8_t>& data) override {
        if (!MoveTo(file_.get(), position)) {
            ReportFailure(L"API_WriteFile", L"Failed to set write file pointer.");
            return false;
        }
        size_t done = 0;
        while (done < data.size()) {
            // The minimum is taken in size_t and cut to 32 bits afterwards, so a buffer over 4 GB
            // is split up and not truncated.
            DWORD piece = static_cast<DWORD>(std::min(kMaxPiece, data.size() - done));
            DWORD written = 0;
            // A short write (a full disk) leaves bytes unwritten: that is a failure too.
            if (!::WriteFile(file_.get(), data.data() + done, piece, &written, nullptr) || written == 0) {
                ReportFailure(L"API_WriteFile", L"Failed to write to file.");
                return false;
            }
            // Fewer bytes than asked for is not yet an error: the loop tries the rest, and a call
            // that writes nothing ends it.
            done += written;
        }
        ::FlushFileBuffers(file_.get());
        return true;
    }

    bool Read(int64_t position, std::vector<uint8_t>& data) override {
        if (!MoveTo(file_.get(), position)) {
            ReportFailure(L"API_ReadFile", L"Failed to set read file pointer.");
            return false;
        }
        size_t done = 0;
        while (done < data.size()) {
            DWORD piece = static_cast<DWORD>(std::min(kMaxPiece, data.size() - done));
            DWORD got = 0;
            if (!::ReadFile(file_.get(), data.data() + done, piece, &got, nullptr)) {
                ReportFailure(L"API_ReadFile", L"Failed to read file.");
                return false;
            }
            // Still counts as success. The buffer is not shortened, so bytes past the end of the
            // file keep the values they had before the call.
            if (got == 0) break;  // the end of the file
            done += got;
        }
        return true;
    }

private:
    rt::UniqueFile file_;
};

class SystemFiles : public OverwriteFiles {
public:
    bool PrepareFile(const std::wstring& path) override {
        std::wstring name = ExtendedLengthPath(path);
        DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kLinkOrFolder) != 0) return false;
        // Setting the normal attribute replaces the others, among them read-only, hidden and
        // system.
        return ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE;
    }

    int64_t FileSize(const std::wstring& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        std::wstring name = ExtendedLengthPath(path);
        // A size that cannot be read comes back as 0, the same answer as for an empty file.
        if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return 0;
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. High 1 and low 0 give 4,294,967,296.
        return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    }

    std::unique_ptr<OverwriteTarget> Open(const std::wstring& path) override {
        std::wstring name = ExtendedLengthPath(path);
        // Opening the link itself, never its destination, so that a file replaced by a link after
        // it was checked is refused here rather than written through.
        rt::UniqueFile file(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
        if (!file) return nullptr;
        BY_HANDLE_FILE_INFORMATION info{};
        // Asks the handle and not the path, so the file checked is the very one that will be
        // written. Returning early closes it.
        if (!::GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & kLinkOrFolder) != 0) return nullptr;
        return std::make_unique<SystemTarget>(std::move(file));
    }
};

}  // namespace

OverwriteFiles& SystemOverwriteFiles() {
    // Made on first use and shared from then on; it has no fields, so callers cannot disturb each
    // other through it.
    static SystemFiles files;
    return files;
}

std::wstring ExtendedLengthPath(std::wstring_view path) {
    std::wstring text(path);
    // Short paths and those already prefixed go back unchanged. If a later step fails, the
    // original text is returned too, and the file call that uses it reports the error.
    if (text.size() < MAX_PATH || text.rfind(L"\\\\?\\", 0) == 0 || text.rfind(L"\\\\.\\", 0) == 0) return text;
    // The prefix turns off the system's own path clean-up, so relative parts and forward slashes
    // must be resolved first. This first call returns the room needed, including the closing null.
    DWORD needed = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return text;
    std::wstring full(needed, L'\0');
    DWORD length = ::GetFullPathNameW(text.c_str(), needed, full.data(), nullptr);
    // On success the length leaves out the closing null and is below `needed`; an equal or larger
    // value means the path no longer fits.
    if (length == 0 || length >= needed) return text;
    full.resize(length);
    // A network path loses its two leading backslashes: \\server\share\a becomes
    // \\?\UNC\server\share\a. A drive path simply gets the prefix in front.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return text;
}

}  // namespace wipe

/*
 * Moves large files' data through Win32 handles that callers hold as 32-bit numbers. The public
 * open, read and write routines are thin fronts for Open and Transfer, while CreateBigFile chains
 * opening, resizing, closing and measuring. Open, CalcFileSize and Transfer poll the stop flag
 * between steps and give up when it is set. The class has no fields, so what carries over from
 * call to call is the caller's handle number, which API_CloseFile sets to 0 so that a second close
 * does nothing.
 */
#include "wipe/base/big_files.h"

#include <algorithm>
#include <climits>

#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/numbered_files.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"

namespace wipe {
namespace {

// Widening through intptr_t keeps the sign, so -1 turns back into INVALID_HANDLE_VALUE on 64-bit
// builds too.
HANDLE HandleOf(int32_t number) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(number)); }

// Kernel handles are small positive numbers; one that would not survive the trip through a
// 32-bit value is closed and refused rather than truncated.
int32_t NumberOf(HANDLE h, std::wstring_view routine) {
    // A failed open owns no handle, so it must leave here: the range check below would also catch
    // -1, but would close it and raise Overflow.
    if (h == INVALID_HANDLE_VALUE) return -1;
    auto value = reinterpret_cast<intptr_t>(h);
    if (value < 1 || value > INT32_MAX) {
        ::CloseHandle(h);
        RaiseRuntime(RuntimeError::Overflow, routine);
    }
    return static_cast<int32_t>(value);
}

// Sets the absolute position for the next read, write or end-of-file change on this handle. A
// negative position fails without a system call.
bool MoveTo(int32_t hFile, int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return position >= 0 && ::SetFilePointerEx(HandleOf(hFile), to, nullptr, FILE_BEGIN) != FALSE;
}

// ReadFile and WriteFile move at most this much per call.
constexpr size_t kMaxPiece = 1u << 30;

}  // namespace

// The span points into the vector, so it is good only until the vector is resized or destroyed. An
// empty vector gives nothing, which Transfer refuses.
std::optional<ByteSpan> SpanOf(std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    return ByteSpan{bytes.data(), bytes.size()};
}

// Puts each remainder in front of the earlier ones, as the lowest digit comes out first: 8000
// gives 0, 4, F, 1 and so "1F40". Testing at the end of the loop lets 0 yield one digit.
std::wstring HexDigits(uint64_t value) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return out;
}

bool BigFiles::Open(std::wstring_view filename, int32_t& hFile, bool readWrite) {
    const wchar_t* routine = readWrite ? L"OpenReadWrite" : L"OpenReadOnly";
    if (YieldAndCheckStop()) return false;
    bool opened = false;
    try {
        RefuseNulPath(filename, routine);
        // A missing file is a quiet False for reading, with no error box. The read-write open
        // skips this test because OPEN_ALWAYS creates the file.
        if (!readWrite && !IsPathAFile(filename)) return false;
        std::wstring name(filename);
        HANDLE h = readWrite ? ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH | FILE_ATTRIBUTE_NORMAL, nullptr)
                             : ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // If NumberOf raises, hFile is not assigned and `opened` stays false.
        hFile = NumberOf(h, routine);
        if (hFile == -1) return false;
        opened = true;
        MoveTo(hFile, 0);
        // The stop flag can be set while the open runs; the new handle is then closed here,
        // leaving hFile at 0.
        if (YieldAndCheckStop()) {
            API_CloseFile(hFile);
            return false;
        }
        return true;
    } catch (...) {
        ReportError(kModuleBigFiles, routine);
        // Without the flag, an error before the open would close whatever handle number the
        // caller's variable already held.
        if (opened) API_CloseFile(hFile);
        return false;
    }
}

bool BigFiles::OpenReadOnly(std::wstring_view filename, int32_t& hFile) { return Open(filename, hFile, false); }

bool BigFiles::OpenReadWrite(std::wstring_view filename, int32_t& hFile) { return Open(filename, hFile, true); }

void BigFiles::CalcFileSize(std::wstring_view filename, int64_t& fileSize, std::wstring* bitsInHex) {
    if (YieldAndCheckStop()) return;
    int32_t hFile = 0;
    try {
        fileSize = 0;
        RefuseNulPath(filename, L"CalcFileSize");
        // On failure the size stays at the 0 set above and bitsInHex is not touched.
        if (!OpenReadOnly(filename, hFile)) return;
        LARGE_INTEGER size{};
        MoveTo(hFile, 0);
        BOOL measured = ::GetFileSizeEx(HandleOf(hFile), &size);
        API_CloseFile(hFile);
        if (YieldAndCheckStop()) return;
        if (measured) fileSize = size.QuadPart;
        if (YieldAndCheckStop()) return;
        // Bytes become bits before conversion: a file of 1000 bytes has 8000 bits, written "1F40".
        if (bitsInHex) *bitsInHex = HexDigits(static_cast<uint64_t>(fileSize) * 8);
    } catch (...) {
        ReportError(kModuleBigFiles, L"CalcFileSize");
        fileSize = 0;
        if (bitsInHex) bitsInHex->clear();
        API_CloseFile(hFile);
    }
}

// Shared body of reading and writing. Errors raised inside the try block, an unusable buffer
// included, end in the catch, which reports them and closes the file.
bool BigFiles::Transfer(int32_t hFile, int64_t position, std::optional<ByteSpan> data, bool write) {
    const wchar_t* routine = write ? L"API_WriteFile" : L"API_ReadFile";
    if (YieldAndCheckStop()) return false;
    bool result = false;
    int32_t handle = hFile;  // the caller's variable keeps its number even after a close here
    try {
        if (!data || data->size == 0 || !data->data) RaiseRuntime(RuntimeError::SubscriptOutOfRange, routine);
        if (!YieldAndCheckStop()) {
            bool moved = MoveTo(handle, position);
            // The stop flag is looked at before the result of the move, so a stop request ends
            // quietly instead of showing an error box.
            if (!YieldAndCheckStop()) {
                if (!moved) {
                    RaiseValidation(routine, write ? L"Failed to set write file pointer." : L"Failed to set read file pointer.");
                }
                size_t done = 0;
                while (done < data->size) {
                    // The cap keeps the count within a DWORD: a buffer of 2.5 GiB goes as 1 GiB, 1
                    // GiB and 0.5 GiB, with `done` as the offset of the next piece.
                    DWORD piece = static_cast<DWORD>(std::min(kMaxPiece, data->size - done));
                    DWORD moved_bytes = 0;
                    BOOL ok = write ? ::WriteFile(HandleOf(handle), data->data + done, piece, &moved_bytes, nullptr)
                                    : ::ReadFile(HandleOf(handle), data->data + done, piece, &moved_bytes, nullptr);
                    if (!ok) RaiseValidation(routine, write ? L"Failed to write to file." : L"Failed to read file.");
                    // A read that meets the end of the file leaves the rest of the buffer alone.
                    if (moved_bytes == 0) break;
                    done += moved_bytes;
                }
                if (write) {
                    ::FlushFileBuffers(HandleOf(handle));
                    YieldToCaller();
                }
                result = true;
            }
        }
    } catch (...) {
        ReportError(kModuleBigFiles, routine);
        API_CloseFile(handle);
        result = false;
    }
    // A stop during the transfer turns even a finished one into False. After an error the handle
    // is already 0, so this close does nothing.
    if (YieldAndCheckStop()) {
        API_CloseFile(handle);
        return false;
    }
    return result;
}

bool BigFiles::API_ReadFile(int32_t hFile, int64_t position, std::optional<ByteSpan> data) {
    return Transfer(hFile, position, data, false);
}

bool BigFiles::API_WriteFile(int32_t hFile, int64_t position, std::optional<ByteSpan> data) {
    return Transfer(hFile, position, data, true);
}

void BigFiles::API_SetEndOfFile(int32_t hFile, int64_t position) {
    try {
        // Unlike Transfer, this leaves the file open on failure and does not look at the stop
        // flag.
        if (!MoveTo(hFile, position)) RaiseValidation(L"API_SetEndOfFile", L"Failed to set end of file pointer.");
        ::SetEndOfFile(HandleOf(hFile));
    } catch (...) {
        ReportError(kModuleBigFiles, L"API_SetEndOfFile");
    }
}

void BigFiles::API_CloseFile(int32_t& hFile) {
    // Skips both 0 (closed) and -1 (failed open), so cleanup code can call this without knowing
    // how far the work got.
    if (hFile >= 1) {
        ::CloseHandle(HandleOf(hFile));
        hFile = 0;
    }
}

bool BigFiles::CreateBigFile(std::wstring_view filename, int64_t fileSize) {
    bool result = false;
    int32_t hFile = 0;
    try {
        RefuseNulPath(filename, L"CreateBigFile");
        // The old contents must go first, because LoadWithNullValues only moves the end and would
        // leave earlier bytes in place. Normal attributes are set before that, since a read-only
        // file cannot be opened for writing.
        if (IsPathAFile(filename)) {
            std::wstring name(filename);
            ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            CloseFileNumber(OpenForOutput(filename, L"CreateBigFile"));
        }
        if (OpenReadWrite(filename, hFile)) {
            result = LoadWithNullValues(hFile, fileSize);
            ::FlushFileBuffers(HandleOf(hFile));
            YieldToCaller();
            // Must come before the measuring: CalcFileSize opens the file sharing only reads,
            // which Windows refuses while a handle with write access is open.
            API_CloseFile(hFile);
            if (result) {
                int64_t measured = 0;
                CalcFileSize(filename, measured);
                // The size is read back through a fresh open, so True rests on what the file
                // system reports and not just on the resize call.
                result = measured == fileSize;
            }
        }
    } catch (...) {
        ReportError(kModuleBigFiles, L"CreateBigFile");
        result = false;
    }
    API_CloseFile(hFile);
    return result;
}

bool BigFiles::LoadWithNullValues(int32_t hFile, int64_t fileSize) {
    if (hFile < 1) return false;
    // Moving the pointer alone changes no size; SetEndOfFile then cuts or extends the file at that
    // point. No zeros are written here, and a negative size fails in MoveTo.
    return MoveTo(hFile, fileSize) && ::SetEndOfFile(HandleOf(hFile)) != FALSE;
}

}  // namespace wipe

// Large-file I/O: opening, measuring, reading, writing and sizing files with 64-bit positions.
// Handles cross as signed 32-bit numbers (below 1: no file). Every routine catches its own errors,
// shows the library's error box and reports failure through its result.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wipe {

// A caller's whole data buffer; a read or write always moves all of it.
struct ByteSpan {
    uint8_t* data = nullptr;
    size_t size = 0;
};

// The buffer of a vector, or nothing for an empty one (an array without an element 0).
std::optional<ByteSpan> SpanOf(std::vector<uint8_t>& bytes);

class BigFiles {
public:
    // Opens an existing file for reading; stores the open's raw result in hFile (-1 when it
    // failed). False without touching hFile when the stop flag is set or the file is missing.
    bool OpenReadOnly(std::wstring_view filename, int32_t& hFile);
    // Opens or creates a file for reading and writing, written through to the disk.
    bool OpenReadWrite(std::wstring_view filename, int32_t& hFile);
    // Size in bytes (0 when the file cannot be read) and, when asked for, the size in bits as
    // uppercase hexadecimal digits; with the stop flag set both outputs stay as they were.
    void CalcFileSize(std::wstring_view filename, int64_t& fileSize, std::wstring* bitsInHex = nullptr);
    // Moves the whole buffer from or to the file at `position`. `data` is nothing for an array
    // the library cannot use, which is refused with the error box. On False the file is closed.
    bool API_ReadFile(int32_t hFile, int64_t position, std::optional<ByteSpan> data);
    bool API_WriteFile(int32_t hFile, int64_t position, std::optional<ByteSpan> data);
    void API_SetEndOfFile(int32_t hFile, int64_t position);
    // Closes a handle of 1 or more and sets it to 0.
    void API_CloseFile(int32_t& hFile);
    // A file of exactly `fileSize` bytes that read as zeros (an existing file is emptied first).
    bool CreateBigFile(std::wstring_view filename, int64_t fileSize);
    // Moves the end of an open file to `fileSize`; the added bytes read as zeros.
    bool LoadWithNullValues(int32_t hFile, int64_t fileSize);

private:
    bool Open(std::wstring_view filename, int32_t& hFile, bool readWrite);
    bool Transfer(int32_t hFile, int64_t position, std::optional<ByteSpan> data, bool write);
};

// Uppercase hexadecimal digits of a non-negative 64-bit number, without leading zeros ("0" for 0).
std::wstring HexDigits(uint64_t value);

}  // namespace wipe

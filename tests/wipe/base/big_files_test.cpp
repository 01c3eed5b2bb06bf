// Large-file I/O: 64-bit positions and sizes on a sparse file past 4 GiB, zero-filled files,
// refused buffers, and the stop flag.
#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "wipe/base/big_files.h"
#include "wipe/com/com_args.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"

namespace {

// 2 to the 32nd, the first position that needs the high half of a 64-bit offset: high half 1, low
// half 0.
constexpr int64_t k4GiB = 4294967296LL;

class BigFilesTest : public ::testing::Test {
protected:
    // The stop flag belongs to the thread, not to the fixture, so it would outlive a test that
    // returned early from a failed ASSERT and make the next test's calls refuse to work.
    void TearDown() override { wipe::SetStopProcessing(false); }

    // A file whose end is moved to `size` (sparse: nothing is written).
    std::wstring SparseFile(const wchar_t* name, int64_t size) {
        std::wstring path = dir_ / name;
        // CREATE_ALWAYS empties a file of the same name, so a test can call this repeatedly with
        // one name. Nothing is shared while the handle is open; it closes on return, before the
        // path reaches the code under test.
        rt::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        LARGE_INTEGER to;
        to.QuadPart = size;
        // SetEndOfFile cuts or extends at the current file pointer, so the move has to come first.
        EXPECT_TRUE(f && ::SetFilePointerEx(f.get(), to, nullptr, FILE_BEGIN) && ::SetEndOfFile(f.get()));
        return path;
    }

    // The bytes at `position` read with the system's own calls.
    std::string ReadRaw(const std::wstring& path, int64_t position, DWORD count) {
        // Write sharing is needed because a test calls this while its own read-write handle is
        // still open; without it this open would fail with a sharing violation.
        rt::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER to;
        to.QuadPart = position;
        std::string bytes(count, '\0');
        DWORD got = 0;
        EXPECT_TRUE(f && ::SetFilePointerEx(f.get(), to, nullptr, FILE_BEGIN) &&
                    ::ReadFile(f.get(), bytes.data(), count, &got, nullptr));
        // A short read gives a shorter string. Left at full length, the unread part would be zeros
        // and could pass for the zero bytes that several tests expect.
        bytes.resize(got);
        return bytes;
    }

    // Asks the system about the handle number, which fails once the handle is closed. The answer
    // holds only until the system gives the same number to a new handle, so ask right after the
    // call being tested.
    static bool HandleIsOpen(int32_t h) {
        DWORD flags = 0;
        return ::GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)), &flags) != FALSE;
    }

    harness::ScratchFolder dir_{L"bigfiles"};
    wipe::BigFiles files_;
    rt::RecordingMessageBoxes boxes_;
    // Declared after boxes_, which it refers to, so that it is destroyed first.
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(BigFilesTest, PositionsPastFourGibibytesReachTheirOwnBytes) {
    // The extra 65536 bytes keep the highest write, at 4 GiB + 4096, inside the file, so the size
    // measured at the end must equal the one at the start.
    const int64_t size = k4GiB + 65536;
    std::wstring path = SparseFile(L"sparse.bin", size);

    int64_t measured = 0;
    std::wstring hex;
    files_.CalcFileSize(path, measured, &hex);
    EXPECT_EQ(measured, size);
    // The text is the size in bits: 0x100010000 bytes times 8 is 0x800080000, which no longer fits
    // in 32 bits.
    EXPECT_EQ(hex, L"800080000");

    int32_t h = 0;
    ASSERT_TRUE(files_.OpenReadWrite(path, h));
    // Positions whose low half has its top bit set, or is all ones, or crosses into the high half.
    const int64_t positions[] = {2147483647LL, 2147483648LL, 4294967295LL, k4GiB, k4GiB + 4096};
    // The positions get the letters A to E in turn, so a write that landed on another position
    // shows as a wrong letter. An offset cut to 32 bits would put the D meant for 4 GiB at byte 0,
    // which is read back below.
    uint8_t mark = 0x41;
    for (int64_t position : positions) {
        std::vector<uint8_t> one{mark};
        EXPECT_TRUE(files_.API_WriteFile(h, position, wipe::SpanOf(one))) << position;
        ++mark;
    }
    mark = 0x41;
    for (int64_t position : positions) {
        std::vector<uint8_t> back(3, 0xEE);
        // Starting one byte early puts the marked byte in the middle. For 4294967295 the three
        // bytes run from 4294967294 to 4294967296, so a single read crosses the 4 GiB line.
        EXPECT_TRUE(files_.API_ReadFile(h, position - 1, wipe::SpanOf(back))) << position;
        EXPECT_EQ(back[1], mark) << position;
        // If API_WriteFile and API_ReadFile misplaced an offset in the same way they would still
        // agree with each other; this read does not go through them.
        EXPECT_EQ(ReadRaw(path, position, 1), std::string(1, static_cast<char>(mark))) << position;
        ++mark;
    }
    files_.API_CloseFile(h);
    EXPECT_EQ(h, 0);
    // The byte just below 4 GiB is not mistaken for the one at 0.
    EXPECT_EQ(ReadRaw(path, 0, 1), std::string(1, '\0'));
    files_.CalcFileSize(path, measured);
    EXPECT_EQ(measured, size);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BigFilesTest, CreateBigFileMakesZeroFilledFilesOfExactSize) {
    // 2147483648 is the first size too large for a signed 32-bit number, and 4 GiB has a low half
    // of 0, so a size cut to 32 bits would give an empty file.
    for (int64_t size : {int64_t{0}, int64_t{1073741824}, int64_t{2147483648LL}, k4GiB}) {
        std::wstring path = dir_ / (L"zero-" + std::to_wstring(size));
        EXPECT_TRUE(files_.CreateBigFile(path, size)) << size;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. For 4 GiB the halves are 1 and 0.
        EXPECT_EQ((int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, size);
        // For an empty file the position would be -4, which the system refuses.
        if (size > 0) {
            EXPECT_EQ(ReadRaw(path, size - 4, 4), std::string(4, '\0'));
        }
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(BigFilesTest, CreateBigFileEmptiesAnExistingHiddenReadOnlyFileFirst) {
    // The old file is longer than the new one and filled with Z, so leftover length or content
    // would show in the full comparison.
    std::wstring path = dir_.WriteFile(L"old.bin", std::string(5000000, 'Z'));
    // Either attribute alone makes a plain CREATE_ALWAYS open fail with access denied, so success
    // means they were dealt with first.
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(files_.CreateBigFile(path, 1000000));
    EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    auto bytes = harness::ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string(1000000, '\0'));
}

TEST_F(BigFilesTest, SizesInBitsAsHexadecimal) {
    struct Case {
        int64_t size;
        const wchar_t* hex;
    } cases[] = {{0, L"0"}, {1, L"8"}, {268435455, L"7FFFFFF8"}, {268435456, L"80000000"}};
    for (const Case& c : cases) {
        std::wstring path = SparseFile(L"sized.bin", c.size);
        // Both outputs start with values no case expects, so even the row for size 0 proves that
        // they were written.
        int64_t measured = -1;
        std::wstring hex = L"unchanged";
        files_.CalcFileSize(path, measured, &hex);
        EXPECT_EQ(measured, c.size);
        EXPECT_EQ(hex, c.hex);
    }
    // For a missing file, and for a folder below, the size becomes 0 but the text keeps its old
    // value, so a caller cannot tell from the size alone that there was no file.
    int64_t measured = 77;
    std::wstring hex = L"unchanged";
    files_.CalcFileSize(dir_ / L"missing.bin", measured, &hex);
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(hex, L"unchanged");
    measured = 77;
    files_.CalcFileSize(dir_.path(), measured, &hex);
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(hex, L"unchanged");
}

TEST_F(BigFilesTest, AReadThatMeetsTheEndLeavesTheRestOfTheBuffer) {
    std::string content(10000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    std::wstring path = dir_.WriteFile(L"text.bin", content);
    int32_t h = 0;
    ASSERT_TRUE(files_.OpenReadOnly(path, h));
    std::vector<uint8_t> buffer(4096, 0xEE);
    // Only 100 of the 4096 bytes asked for exist after position 9900. The call still returns true
    // and gives no count, so the 0xEE filler is what shows where the data stopped.
    EXPECT_TRUE(files_.API_ReadFile(h, 9900, wipe::SpanOf(buffer)));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 100), content.substr(9900));
    EXPECT_EQ(buffer[100], 0xEE);
    EXPECT_EQ(buffer[4095], 0xEE);
    files_.API_CloseFile(h);
}

TEST_F(BigFilesTest, ARefusedBufferShowsTheBoxAndClosesTheFile) {
    std::wstring path = dir_.WriteFile(L"data.bin", "0123456789");
    for (bool write : {false, true}) {
        int32_t h = 0;
        // Opened anew in each round, because the refused call closes the handle.
        ASSERT_TRUE(files_.OpenReadWrite(path, h));
        bool ok = write ? files_.API_WriteFile(h, 0, std::nullopt) : files_.API_ReadFile(h, 0, std::nullopt);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(HandleIsOpen(h)) << "the routine closes the file it refused";
        ASSERT_FALSE(boxes_.shown().empty());
        EXPECT_EQ(boxes_.shown().back().text, std::wstring(L"Module: \tclsBigFiles\rRoutine:\t") +
                                                  (write ? L"API_WriteFile" : L"API_ReadFile") +
                                                  L"\rError:  \tSubscript out of range");
    }
    EXPECT_EQ(*harness::ReadFileBytes(path), "0123456789");
}

TEST_F(BigFilesTest, AFailedMoveOfTheFilePointerIsReported) {
    std::vector<uint8_t> buffer(4);
    // The buffer is valid and only the handle is not, so the failure comes from moving the pointer
    // and not from the buffer check.
    EXPECT_FALSE(files_.API_ReadFile(0, 0, wipe::SpanOf(buffer)));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, L"Module: \tclsBigFiles\rRoutine:\tAPI_ReadFile\rError:  \tFailed to set read file pointer.");
    files_.API_SetEndOfFile(0, 10);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[1].text,
              L"Module: \tclsBigFiles\rRoutine:\tAPI_SetEndOfFile\rError:  \tFailed to set end of file pointer.");
}

// Arrays a caller may hand in: only a one-dimensional byte array from element 0 is used.
TEST(ByteArrayArgument, OnlyZeroBasedOneDimensionalByteArraysAreUsed) {
    auto make = [](VARTYPE type, UINT dims, LONG lower, ULONG count) {
        // With one dimension only the first bound is read; the second serves the two-dimensional
        // case.
        SAFEARRAYBOUND bounds[2] = {{count, lower}, {2, 0}};
        return rt::UniqueSafeArray(::SafeArrayCreate(type, dims, bounds));
    };
    rt::UniqueSafeArray good = make(VT_UI1, 1, 0, 10);
    rt::UniqueSafeArray fromOne = make(VT_UI1, 1, 1, 10);
    rt::UniqueSafeArray twoDims = make(VT_UI1, 2, 0, 10);
    rt::UniqueSafeArray longs = make(VT_I4, 1, 0, 10);
    rt::UniqueSafeArray empty = make(VT_UI1, 1, 0, 0);
    SAFEARRAY* none = nullptr;
    {
        SAFEARRAY* a = good.get();
        wipe::ByteArrayArg arg(&a);
        ASSERT_TRUE(arg.span());
        EXPECT_EQ(arg.span()->size, 10u);
        // Locked while in use: the caller cannot free it underneath.
        EXPECT_EQ(::SafeArrayDestroy(good.get()), DISP_E_ARRAYISLOCKED);
    }
    // The first four each differ from the good array in one respect: lower bound, number of
    // dimensions, element type, or length. The last is a valid address holding a null array,
    // unlike the null address tried below.
    for (SAFEARRAY* bad : {fromOne.get(), twoDims.get(), longs.get(), empty.get(), none}) {
        SAFEARRAY* a = bad;
        wipe::ByteArrayArg arg(&a);
        EXPECT_FALSE(arg.span());
    }
    wipe::ByteArrayArg missing(nullptr);
    EXPECT_FALSE(missing.span());
}

TEST_F(BigFilesTest, CloseIgnoresNumbersBelowOne) {
    for (int32_t h : {0, -1}) {
        int32_t before = h;
        files_.API_CloseFile(h);
        EXPECT_EQ(h, before);
    }
}

TEST_F(BigFilesTest, OpeningAMissingFile) {
    int32_t h = 1234;
    EXPECT_FALSE(files_.OpenReadOnly(dir_ / L"missing.bin", h));
    EXPECT_EQ(h, 1234);
    EXPECT_FALSE(files_.OpenReadWrite(dir_ / L"no\\such\\folder.bin", h));
    // The two opens differ on failure: OpenReadOnly left the number as it was, while OpenReadWrite
    // stores -1. OpenReadWrite creates a missing file, as the next call shows, but not a missing
    // folder.
    EXPECT_EQ(h, -1);
    EXPECT_TRUE(files_.OpenReadWrite(dir_ / L"created.bin", h));
    EXPECT_GT(h, 0);
    files_.API_CloseFile(h);
    EXPECT_TRUE(wipe::IsPathAFile(dir_ / L"created.bin"));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BigFilesTest, WithTheStopFlagSetNothingIsTouched) {
    std::wstring path = dir_.WriteFile(L"keep.bin", "keep");
    int32_t h = 0;
    // Opened before the flag is set, since both open routines refuse once it is.
    ASSERT_TRUE(files_.OpenReadWrite(path, h));
    wipe::SetStopProcessing(true);

    int32_t other = 99;
    EXPECT_FALSE(files_.OpenReadOnly(path, other));
    EXPECT_FALSE(files_.OpenReadWrite(path, other));
    EXPECT_EQ(other, 99);
    int64_t size = 55;
    std::wstring hex = L"x";
    files_.CalcFileSize(path, size, &hex);
    EXPECT_EQ(size, 55);
    EXPECT_EQ(hex, L"x");
    std::vector<uint8_t> data{'Z', 'Z'};
    EXPECT_FALSE(files_.API_WriteFile(h, 0, wipe::SpanOf(data)));
    EXPECT_FALSE(files_.API_ReadFile(h, 0, wipe::SpanOf(data)));
    EXPECT_EQ(data[0], 'Z');
    EXPECT_TRUE(HandleIsOpen(h)) << "a stop before any work leaves the handle open";
    wipe::SetStopProcessing(false);
    files_.API_CloseFile(h);
    EXPECT_EQ(*harness::ReadFileBytes(path), "keep");
}

}  // namespace

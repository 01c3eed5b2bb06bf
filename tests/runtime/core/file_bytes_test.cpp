// Reading a whole file: its bytes, the size limit, and the refusals that leave nothing behind.
#include <gtest/gtest.h>
#include <string>
#include "harness/harness.h"
#include "runtime/core/file_bytes.h"

namespace {

// As a string the bytes compare in one step, zero bytes included, and a failure prints them
// readably.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ReadWholeFile, TheBytesUpToTheLimitAndRefusalsBeyondIt) {
    harness::ScratchFolder folder(L"file_bytes");
    // The length is given because the text has a zero byte inside, where a plain literal would
    // end. 19 counts the 18 written characters and the literal's closing zero.
    const std::string content("line one\r\n\0binary\xff", 19);
    const std::wstring file = folder.WriteFile(L"data.bin", content);
    const std::wstring empty = folder.WriteFile(L"empty.bin", "");

    // Old content in the buffer shows that a read replaces it and does not append.
    std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(rt::ReadWholeFile(file, bytes, content.size()));
    EXPECT_EQ(Text(bytes), content) << "read at exactly the limit";
    // An empty file is a success without bytes, even with a limit of 0.
    EXPECT_TRUE(rt::ReadWholeFile(empty, bytes, 0));
    EXPECT_TRUE(bytes.empty());

    struct Case {
        const char* what;
        std::wstring path;
        uint64_t limit;
    } refusals[] = {
        {"one byte over the limit", file, content.size() - 1},
        {"missing", folder / L"missing.bin", 1000},
        {"a folder", folder.path(), 1000},
        {"an empty name", L"", 1000},
    };
    for (const Case& c : refusals) {
        // Filled again for each case, so that an empty buffer afterwards is the work of this
        // refusal.
        bytes = {9, 9};
        EXPECT_FALSE(rt::ReadWholeFile(c.path, bytes, c.limit)) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

}  // namespace

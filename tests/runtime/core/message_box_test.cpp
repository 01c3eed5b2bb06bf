/*
 * Checks the replaceable message box, and the name, title and version a program reports about
 * itself. While a ScopedMessageBoxes lives, ShowMessageBox goes to its recorder, which returns the
 * queued answers and keeps what was asked, so no test waits for a click.
 */
#include <gtest/gtest.h>
#include "runtime/core/app_info.h"
#include "runtime/core/message_box.h"

namespace {

TEST(MessageBoxSeam, RecordsAndAnswersFromTheScript) {
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    boxes.Answer(IDNO);
    EXPECT_EQ(rt::ShowMessageBox(nullptr, L"Delete?", L"Wipe", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(rt::ShowMessageBox(nullptr, L"Done", L"", MB_OK), IDOK);  // script used up: fallback
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, L"Delete?");
    EXPECT_EQ(boxes.shown()[0].title, L"Wipe");
    EXPECT_EQ(boxes.shown()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes.shown()[1].title, rt::ProgramTitle());  // empty title: the program's
}

TEST(MessageBoxSeam, ScopesNestAndRestore) {
    rt::RecordingMessageBoxes outer, inner;
    rt::ScopedMessageBoxes a(outer);
    {
        rt::ScopedMessageBoxes b(inner);
        rt::ShowMessageBox(nullptr, L"inner", L"t", MB_OK);
    }
    // The inner scope has ended, so this one reaches the outer recorder again.
    rt::ShowMessageBox(nullptr, L"outer", L"t", MB_OK);
    ASSERT_EQ(inner.shown().size(), 1u);
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].text, L"outer");
}

TEST(AppInfo, NameFolderAndTitle) {
    // Name and path come from the running executable, so this holds only while it is built as
    // message_box_test.exe.
    EXPECT_EQ(rt::ProgramName(), L"message_box_test");
    EXPECT_EQ(rt::ProgramPath(), rt::ProgramFolder() + L"\\message_box_test.exe");
    rt::SetProgramTitle(L"Tidewell 6");
    EXPECT_EQ(rt::ProgramTitle(), L"Tidewell 6");
    // The title is shared by the whole process; an empty one brings back the program's name, which
    // also undoes the change above.
    rt::SetProgramTitle(L"");
    EXPECT_EQ(rt::ProgramTitle(), L"message_box_test");
}

TEST(AppInfo, NoVersionResourceMeansVersionZero) {
    const rt::VersionNumbers v = rt::ProgramVersion();
    EXPECT_EQ(v.major, 0);
    EXPECT_EQ(v.minor, 0);
    EXPECT_EQ(v.revision, 0);
}

}  // namespace

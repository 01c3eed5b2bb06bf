// The tray form: its icon pictures and icon making, the tooltip and bar arithmetic, the icon drawn
// per tick through a recording notification area, the failed starts, the menu and its starts,
// the icon's mouse messages, and the icon's removal on every way out.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "common/start_argument.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "monitor/tray_graphics.h"
#include "monitor_fixture.h"
#include "runtime/core/app_info.h"

namespace {

using monitor::BarPicture;
using monitor::RecordingTrayIcons;

constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST(TrayGraphicsTest, AnIconTakesTheKeyColourAsTransparent) {
    // A bottom-up section held in its own DC (read from its bits), and a top-down one that is not.
    for (auto [rows, dc] : {std::pair{rt::DibRows::BottomUp, rt::DibDc::Own},
                            std::pair{rt::DibRows::TopDown, rt::DibDc::OnDemand}}) {
        // Both row layouts must give the same icon from the same coordinates: what goes in through
        // Row(2)[3] is read back as pixel (3, 2). GDI batches its calls, so it is flushed before
        // the bits are written directly.
        rt::DibSurface s = rt::DibSurface::Create(8, 8, rows, dc);
        ::GdiFlush();
        s.Fill(rt::PixelOf(monitor::kTrayTransparent));
        s.Row(2)[3] = rt::PixelOf(RGB(10, 20, 30));
        s.Row(7)[7] = rt::PixelOf(RGB(255, 255, 255));
        // A mask asked for with a zero extent comes back empty. The check needs a DC to pass in,
        // so it runs only when the surface hands one out.
        if (s.Dc()) {
            EXPECT_FALSE(monitor::MakeMaskBitmap(s.Dc(), 0, 0, 0, 8, monitor::kTrayTransparent));
        }
        rt::UniqueIcon icon = monitor::IconFromBitmap(s.Bitmap(), monitor::kTrayTransparent);
        ASSERT_TRUE(icon);
        monitor::IconPixels p = monitor::ReadIconPixels(icon.get());
        ASSERT_EQ(p.width, 8);
        ASSERT_EQ(p.height, 8);
        EXPECT_FALSE(p.Transparent(3, 2));
        // Colour() packs red highest, as 0xRRGGBB: 10, 20, 30 gives 0x0A141E. A COLORREF holds the
        // same colour the other way round, as 0x1E140A, so the two must not be compared directly.
        EXPECT_EQ(p.Colour(3, 2), 0x0A141Eu);
        EXPECT_FALSE(p.Transparent(7, 7));
        EXPECT_TRUE(p.Transparent(0, 0));
        EXPECT_EQ(p.Colour(0, 0), 0u);  // a transparent pixel is black in the colour image
    }
}

TEST(TrayGraphicsTest, CopiesKeepPixelsAndTakeTheAskedSize) {
    rt::DibSurface s = rt::DibSurface::Create(4, 2);
    ::GdiFlush();
    s.Fill(rt::PixelOf(RGB(200, 0, 0)));
    for (int kind : {0, 1, 2}) {
        // A width and height of 0 ask for the source's own size, so each of the three kinds must
        // give 4 by 2 again.
        rt::UniqueBitmap copy = monitor::CopyBitmap(s.Bitmap(), kind, 0, 0, COLORONCOLOR);
        ASSERT_TRUE(copy) << kind;
        BITMAP b{};
        ::GetObjectW(copy.get(), sizeof b, &b);
        EXPECT_EQ(b.bmWidth, 4);
        EXPECT_EQ(b.bmHeight, 2);
        rt::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
        rt::ScopedSelect select(dc.get(), copy.get());
        // Pixel (3, 1) is the last column of the last row, so a copy that came out one column or
        // row short would fail here. The selection is declared last and therefore ends before the
        // DC and the bitmap are released.
        EXPECT_EQ(::GetPixel(dc.get(), 3, 1), RGB(200, 0, 0)) << kind;
    }
    // A negative width counts by its size alone: -8 by 6 gives a bitmap of 8 by 6, stretched from
    // 4 by 2.
    rt::UniqueBitmap wide = monitor::CopyBitmap(s.Bitmap(), 1, -8, 6, COLORONCOLOR);
    BITMAP b{};
    ::GetObjectW(wide.get(), sizeof b, &b);
    EXPECT_EQ(b.bmWidth, 8);
    EXPECT_EQ(b.bmHeight, 6);
}

TEST(TrayGraphicsTest, ColourIndexAndRecolouredBars) {
    // The position in this table is the number kept in the Color setting. The form tests below
    // lean on it: 4 is red and 2 is green.
    const COLORREF expected[] = {RGB(0, 0, 255), RGB(0, 255, 255), RGB(0, 255, 0), RGB(254, 0, 254),
                                 RGB(255, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(monitor::TrayColour(i), expected[i]) << i;
    // An index outside 0 to 6 gives 0, which as a COLORREF is black.
    EXPECT_EQ(monitor::TrayColour(7), 0u);
    EXPECT_EQ(monitor::TrayColour(-1), 0u);

    rt::DibSurface dual = monitor::MakeBarPicture(BarPicture::DualColor);
    // The last argument goes with the picture: true for the one with two bars, false for the
    // single bar. Only the inside of a bar may take the colour, so the samples cover the inside,
    // the outline and the gap.
    monitor::ApplyTrayColour(dual, RGB(255, 0, 0), true);
    EXPECT_EQ(dual.Color(5, 10), RGB(255, 0, 0));
    EXPECT_EQ(dual.Color(0, 10), RGB(0, 0, 0));      // outline stays black
    EXPECT_EQ(dual.Color(15, 10), monitor::kTrayTransparent);  // the gap stays transparent
    EXPECT_EQ(dual.Color(20, 10), RGB(255, 0, 0));
    // Column 15 is the gap between the two bars but lies inside the single one, so here the same
    // pixel must be coloured.
    rt::DibSurface single = monitor::MakeBarPicture(BarPicture::SingleColor);
    monitor::ApplyTrayColour(single, RGB(0, 0, 255), false);
    EXPECT_EQ(single.Color(15, 10), RGB(0, 0, 255));
    EXPECT_EQ(monitor::MakeBarPicture(BarPicture::SingleBlank).Color(15, 10), monitor::kTrayTransparent);
}

TEST(TrayFiguresTest, BlankRowsTipAndAverages) {
    struct Case {
        double percent;
        int32_t rows;
    };
    // The icon has 32 rows and the blank ones are those above the load: 25 % fills 8 and leaves
    // 24. Half rows go to the even number: 1.5625 % is 0.5 row and fills none, 4.6875 % is 1.5
    // rows and fills 2, leaving 30. Loads outside 0 to 100 are held to the nearest end.
    const Case cases[] = {{50, 16}, {25, 24}, {1.5625, 32}, {100, 0}, {0, 32}, {150, 0}, {-10, 32}, {4.6875, 30}};
    for (const Case& c : cases) EXPECT_EQ(monitor::BlankRows(c.percent), c.rows) << c.percent;

    monitor::PublishedFigures f;
    f.cpuUsagePercent = 37;
    f.cpuTemperature = 48;
    f.hddTemperature = 39;
    const std::wstring tip = monitor::TrayTip(f, L"62");
    EXPECT_EQ(tip, L"CPU Usage 37 %\r\n\r\nFree Ram 62 %\r\n\r\nCPU Temp 48 \u00B0C\r\n\r\nHDD Temp 39 \u00B0C");
    // This text is 67 characters long, more than a 64-character tip field would take. The capacity
    // must therefore be the larger one, or the end of the disk temperature would be cut off.
    EXPECT_GT(tip.size(), 64u);
    EXPECT_LE(tip.size(), monitor::TrayTipCapacity());

    EXPECT_EQ(monitor::AverageText(12.5), L"12.50 %");
    // There is no leading zero below one, so 0 reads ".00 %", while two decimals are always
    // written.
    EXPECT_EQ(monitor::AverageText(0), L".00 %");
    EXPECT_EQ(monitor::AverageText(0.25), L".25 %");
    EXPECT_EQ(monitor::AverageText(100), L"100.00 %");
}

class TrayFormTest : public monitortest::MonitorFixture {
protected:
    TrayFormTest() {
        // The menu takes its captions from these texts, so they are set before a test loads the
        // form. Each caption carries its own number, which lets a test choose an entry without
        // depending on a language.
        for (int id = 1323; id <= 1329; ++id) common::SetLangText(id, L"item" + std::to_wstring(id));
        common::SetLangText(1751, L"CPU 0");
    }
    monitor::TrayForm& Tray() { return app->Tray(); }
    // Fires the timer by hand, so a test decides when a tick happens and never waits for one. A
    // timer that refuses to fire fails the test.
    void Tick() { ASSERT_TRUE(Tray().Find<rt::TimerControl>(L"Timer1")->Fire()); }
    // Needs at least one Modify request on record, since the result of Last is used without a
    // check. The form's load makes the first one through its own tick.
    const monitor::IconPixels& LastIcon() { return trayIcons.Last(RecordingTrayIcons::Call::Modify)->pixels; }
    // Rows from the top that are transparent in column x of the last icon.
    int BlankTop(int x) {
        const monitor::IconPixels& p = LastIcon();
        // The count stops at the icon's height, so a column with nothing drawn, such as the gap
        // between two bars, gives 32.
        int rows = 0;
        while (rows < p.height && p.Transparent(x, rows)) ++rows;
        return rows;
    }
    void Choose(const std::wstring& caption) {
        // The choice has to be in place before the message goes out, because the menu opens and is
        // answered inside SendMessage. The icon reports through WM_MOUSEMOVE and the real mouse
        // message travels in lParam, here the release of the right button. When Choose returns,
        // the entry has already been carried out.
        menus.Choose(caption);
        ::SendMessageW(Tray().Hwnd(), WM_MOUSEMOVE, 0, WM_RBUTTONUP);
    }
};

TEST_F(TrayFormTest, OneProcessorDrawsItsLoadAsOneBar) {
    // The pair is the counter's status and its value. Status 0 is a good reading, so this is a
    // load of 50 % and half of the 32 rows stay blank.
    counters.first = {0, 50};
    Main().Load();
    Tray().Load();
    EXPECT_FALSE(Tray().IsVisible());
    EXPECT_EQ(Tray().Processors(), 1);
    ASSERT_EQ(counters.paths.size(), 1u);
    EXPECT_EQ(counters.paths[0], L"\\Processor(0)\\% Processor Time");
    const RecordingTrayIcons::Request* add = trayIcons.Last(RecordingTrayIcons::Call::Add);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->record.window, Tray().Hwnd());
    EXPECT_EQ(add->record.id, 1u);
    EXPECT_EQ(add->record.callbackMessage, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_TRUE(trayIcons.Showing());
    EXPECT_EQ(Tray().Find<rt::Label>(L"Label1")->Caption(), L"CPU 0");
    EXPECT_FALSE(Tray().FindControl(L"cpu1avg")->Visible());
    // The load ran one tick; each tick gives the icon and tip again.
    EXPECT_EQ(BlankTop(10), 16);
    EXPECT_EQ(LastIcon().Colour(10, 20), static_cast<uint32_t>(0x00FF00));
    EXPECT_EQ(LastIcon().Colour(0, 20), 0u);  // the black outline
    // Status 1 counts as a good reading just like 0: the bar follows to 25 %, which leaves 24 rows
    // blank.
    counters.first = {1, 25};
    app->Figures().freeRamPercent = 62;
    app->Figures().cpuUsagePercent = 37;
    Tick();
    EXPECT_EQ(BlankTop(10), 24);
    EXPECT_EQ(trayIcons.Last(RecordingTrayIcons::Call::Modify)->record.tip,
              L"CPU Usage 37 %\r\n\r\nFree Ram 62 %\r\n\r\nCPU Temp 0 \u00B0C\r\n\r\nHDD Temp 0 \u00B0C");
    // A reading that is not valid leaves the bar full.
    counters.first = {0xC0000BBA, 10};
    Tick();
    EXPECT_EQ(BlankTop(10), 0);
    // The averages over the ticks that read, shown while the form is in its normal state.
    Tray().SetWindowState(rt::kWindowNormal);
    // The tick with the invalid reading counts but adds nothing, so the average is (25 + 0) / 2 =
    // 12.50. The 50 read during the load is no part of it.
    Tray().ShowAverages();
    // The load's reset after its own tick cleared the count: 25 over the two ticks since.
    EXPECT_EQ(Tray().Find<rt::Label>(L"cpu0avg")->Caption(), L"12.50 %");
}

TEST_F(TrayFormTest, TwoProcessorsShowFreeMemoryAndTheControlsLoad) {
    counters.processors = 8;  // capped at two
    // With two processors the bars do not show these readings. Loads of 90 and 10 would leave 3
    // and 29 rows blank, so the 24 and 16 expected below can only come from the published figures.
    counters.first = {0, 90};
    counters.second = {0, 10};
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tamberlin\\Ebbwatch", L"Color", "4");
    Main().Load();
    // The figures are set before the tray form loads, because that load already draws the icon
    // examined below.
    app->Figures().freeRamPercent = 25;
    app->Figures().cpuUsagePercent = 50;
    Tray().Load();
    EXPECT_EQ(Tray().Processors(), 2);
    EXPECT_EQ(counters.paths.size(), 2u);
    EXPECT_EQ(counters.paths[1], L"\\Processor(1)\\% Processor Time");
    EXPECT_EQ(BlankTop(7), 24);   // left bar: free memory 25 %
    EXPECT_EQ(BlankTop(24), 16);  // right bar: the control's load 50 %
    EXPECT_EQ(BlankTop(15), 32);  // the gap
    EXPECT_EQ(LastIcon().Colour(7, 28), static_cast<uint32_t>(0xFF0000));  // colour 4: red
}

TEST_F(TrayFormTest, AColourThatIsNoNumberStillGivesAnIcon) {
    // The setting is text that is read as a number, like the "4" above. A word must not stop the
    // start: the icon still appears and its bar is green, the colour of index 2.
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tamberlin\\Ebbwatch", L"Color", "green");
    counters.first = {0, 100};
    Main().Load();
    Tray().Load();
    EXPECT_TRUE(trayIcons.Showing());
    EXPECT_EQ(LastIcon().Colour(10, 31 - 1), static_cast<uint32_t>(0x00FF00));
}

TEST_F(TrayFormTest, FailedStartsSayWhyAndEndTheProgram) {
    struct Case {
        bool opens, adds;
        const wchar_t* text;
        UINT icon;
    };
    // Each row breaks one step of the start: first opening the query, then adding a counter to it.
    // The two failures differ in their text and in their icon.
    const Case cases[] = {{false, true, L"Windows performance service disabled or broken!", MB_ICONERROR},
                          {true, false, L"CPU usage query failed!", MB_ICONINFORMATION}};
    for (const Case& c : cases) {
        // The old program object goes before the new one is made, so that two never exist side by
        // side. The recorders belong to the fixture and outlive it, which is why the boxes and the
        // end count are cleared for each case.
        app.reset();
        app = std::make_unique<monitor::Monitor>();
        boxes.clear();
        end.calls = 0;
        counters.opens = c.opens;
        counters.adds = c.adds;
        Main().Load();
        Tray().Load();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        // The flags hold several settings in one number, so the icon is masked out before it is
        // compared. The foreground flag is tested on its own.
        EXPECT_EQ(boxes.shown()[0].flags & MB_ICONMASK, c.icon);
        EXPECT_TRUE(boxes.shown()[0].flags & MB_SETFOREGROUND);
        EXPECT_TRUE(Tray().FailedStart());
        EXPECT_FALSE(Tray().IsLoaded());
        EXPECT_FALSE(Main().IsLoaded());
        // Both windows are gone after the failure, yet the program must be ended once and not once
        // for each window.
        EXPECT_EQ(end.calls, 1);
        EXPECT_FALSE(trayIcons.Showing());
    }
}

TEST_F(TrayFormTest, TheMenuInItsOrderAndTheToolsItStarts) {
    Main().Load();
    Tray().Load();
    ::SendMessageW(Tray().Hwnd(), WM_MOUSEMOVE, 0, WM_RBUTTONUP);
    ASSERT_EQ(menus.shown().size(), 1u);
    std::vector<std::wstring> order;
    for (const rt::ShownMenuItem& item : menus.shown()[0].items) order.push_back(item.caption);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"item1329", L"-", L"item1328", L"-", L"item1327", L"-", L"item1326",
                                                L"-", L"item1325", L"-", L"item1324", L"item1323"}));
    std::vector<std::wstring> tools;
    // Index 8 is item1325, counted with the separators: four entries with a separator after each
    // fill 0 to 7. A new entry or separator above it moves this index.
    for (const rt::ShownMenuItem& item : menus.shown()[0].items[8].items) tools.push_back(item.caption);
    EXPECT_EQ(tools, (std::vector<std::wstring>{L"Process Manager", L"Start Up Manager", L"Windows Services"}));

    // The order of these captions is the order of the expected table below, which is compared by
    // position. The last three sit in the submenu and are chosen by caption in the same way.
    for (const wchar_t* caption : {L"item1328", L"item1326", L"Process Manager", L"Start Up Manager", L"Windows Services"})
        Choose(caption);
    const std::wstring folder = rt::ProgramFolder() + L"\\";
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L"Tidewell6.exe", L""},
        {L"Abbotly.exe", common::kSuiteToolArgument},
        {L"Saltrim.exe", common::kSuiteToolArgument},
        {L"Gildrey.exe", common::kSuiteToolArgument},
        {L"Rookhaven.exe", common::kServicesToolArgument},
    };
    ASSERT_EQ(shell.opened().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shell.opened()[i].file, folder + expected[i].first);
        EXPECT_EQ(shell.opened()[i].parameters, expected[i].second);
        EXPECT_EQ(shell.opened()[i].verb, L"");
        EXPECT_EQ(shell.opened()[i].show, SW_SHOWNORMAL);
    }

    Choose(L"item1327");  // one second later the display goes off
    EXPECT_TRUE(display.requests.empty());
    ASSERT_TRUE(Tray().Find<rt::TimerControl>(L"Timer2")->Fire());
    ASSERT_EQ(display.requests.size(), 1u);
    EXPECT_EQ(display.requests[0], Tray().Hwnd());
    // The timer works once for each choice. If it could fire again, the display would be switched
    // off over and over.
    EXPECT_FALSE(Tray().Find<rt::TimerControl>(L"Timer2")->Fire());
}

TEST_F(TrayFormTest, LoadOnStartupSwitchesTheEntryAndTheMark) {
    Main().Load();
    Tray().Load();
    EXPECT_FALSE(Tray().StartEntryChecked());
    Choose(L"item1324");
    // The path is stored within quotes, so that a folder name with spaces still reads as one
    // program when Windows runs the entry.
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Gaugeline"),
              L"\"" + rt::ProgramFolder() + L"\\" + rt::ProgramName() + L".exe\"");
    // The main window's check box follows the menu, so both places show the same state.
    EXPECT_EQ(Check(L"XPCheck1").Value(), rt::kChecked);
    EXPECT_TRUE(Tray().StartEntryChecked());
    Choose(L"item1324");
    // Switching off removes the value itself, so the read finds nothing at all.
    EXPECT_FALSE(ReadText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Gaugeline"));
    EXPECT_FALSE(Tray().StartEntryChecked());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, L"Rudaze Revazudez will run on Windows start Up");
    EXPECT_EQ(boxes.shown()[1].text, L"Rudaze Revazudez will not run on Windows start Up");
    EXPECT_EQ(boxes.shown()[1].title, L"Start Up");
}

TEST_F(TrayFormTest, IconMessagesShowTheWindowAndOptimizeBeforeARefreshDoesNothingMore) {
    Main().Load();
    Tray().Load();
    // The window is hidden first, here and before the menu choice below, so that its being visible
    // afterwards can only come from the tray.
    Main().Hide();
    ::SendMessageW(Tray().Hwnd(), WM_MOUSEMOVE, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Main().IsVisible());
    BYTE alpha = 0;
    EXPECT_TRUE(::GetLayeredWindowAttributes(Main().Hwnd(), nullptr, &alpha, nullptr));
    // The window comes back slightly see-through, at 245 of 255. The query succeeds only for a
    // layered window whose attributes have been set.
    EXPECT_EQ(alpha, 245);
    Main().Hide();
    Choose(L"item1329");
    EXPECT_TRUE(Main().IsVisible());
    // No refresh has run yet, so the entry only shows the window: no memory is taken and no sound
    // is made.
    EXPECT_EQ(allocator.taken, 0);
    EXPECT_EQ(sounds.beeps, 0);
    ::SendMessageW(Tray().Hwnd(), WM_MOUSEMOVE, 0, WM_MOUSEMOVE);  // any other message: nothing
    // The one menu on record is from the choice above; the plain mouse move opened no second one.
    EXPECT_EQ(menus.shown().size(), 1u);
}

TEST_F(TrayFormTest, TheShellIsGivenTheIconAgainOnlyWhenItsPixelsOrTipChanged) {
    counters.first = {0, 50};
    Main().Load();
    Tray().Load();
    auto count = [&](RecordingTrayIcons::Call call) {
        int n = 0;
        for (const auto& r : trayIcons.requests()) n += r.call == call;
        return n;
    };
    ASSERT_EQ(count(RecordingTrayIcons::Call::Modify), 1);  // the load's own tick
    // Nothing has changed since the load, so two more ticks must send the shell nothing.
    Tick();
    Tick();
    EXPECT_EQ(count(RecordingTrayIcons::Call::Modify), 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        int blankTop;  // column 10 of the icon handed
        const wchar_t* tipStart;
    };
    // The steps build on each other and none is undone. The bar is still full in the colour step
    // because the invalid reading is still in force, and the 9 % in the tip stays from the second
    // step on.
    const Step steps[] = {
        {"load", [&] { counters.first = {0, 25}; }, 24, L"CPU Usage 0 %"},
        {"tip only", [&] { app->Figures().cpuUsagePercent = 9; }, 24, L"CPU Usage 9 %"},
        {"invalid reading", [&] { counters.first = {0xC0000BBA, 25}; }, 0, L"CPU Usage 9 %"},
        {"colour", [&] { Tray().ApplyTrayColour(4); }, 0, L"CPU Usage 9 %"},
    };
    int modifies = 1;
    for (const Step& step : steps) {
        step.change();
        // The first tick must hand over the change and the second must find nothing new, so the
        // count rises by exactly one in each step.
        Tick();
        Tick();
        EXPECT_EQ(count(RecordingTrayIcons::Call::Modify), ++modifies) << step.what;
        EXPECT_EQ(BlankTop(10), step.blankTop) << step.what;
        EXPECT_EQ(LastIcon().width, 32) << step.what;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the tip.
        EXPECT_EQ(trayIcons.Last(RecordingTrayIcons::Call::Modify)->record.tip.rfind(step.tipStart, 0), 0u) << step.what;
    }
    EXPECT_EQ(LastIcon().Colour(10, 20), static_cast<uint32_t>(0xFF0000));  // colour 4: red

    // A new taskbar takes the form's own icon first; the next tick gives it the drawn one again.
    ::SendMessageW(Tray().Hwnd(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(count(RecordingTrayIcons::Call::Add), 2);
    // Neither picture nor tip has changed, but the new taskbar shows the form's own icon. What was
    // handed over before must no longer count as shown, or this tick would send nothing.
    Tick();
    EXPECT_EQ(count(RecordingTrayIcons::Call::Modify), ++modifies);
    EXPECT_EQ(LastIcon().Colour(10, 20), static_cast<uint32_t>(0xFF0000));

    // A shell that lost the icon refuses the change and is asked to add it; then it holds it.
    trayIcons.modifies = false;
    counters.first = {0, 50};
    Tick();
    Tick();
    // The refused change is recorded too, so there is one Modify and one Add for the first tick.
    // The second tick sends neither, because the added icon now counts as handed over.
    EXPECT_EQ(count(RecordingTrayIcons::Call::Modify), modifies + 1);
    EXPECT_EQ(count(RecordingTrayIcons::Call::Add), 3);
    const monitor::IconPixels& added = trayIcons.Last(RecordingTrayIcons::Call::Add)->pixels;
    // At 50 % rows 0 to 15 are blank and row 16 is the first coloured one, so the icon was added
    // with the new picture and not with the form's own.
    EXPECT_TRUE(added.Transparent(10, 15));
    EXPECT_EQ(added.Colour(10, 16), static_cast<uint32_t>(0xFF0000));
}

TEST_F(TrayFormTest, TheIconGoesOnEveryWayOutAndComesBackWithANewTaskbar) {
    Main().Load();
    Tray().Load();
    ::SendMessageW(Tray().Hwnd(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    int adds = 0;
    for (const auto& r : trayIcons.requests()) adds += r.call == RecordingTrayIcons::Call::Add;
    EXPECT_EQ(adds, 2);
    // Closed from its system menu it only hides.
    ::SendMessageW(Tray().Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Tray().IsLoaded());
    EXPECT_TRUE(trayIcons.Showing());
    // The memory window's unload ends the program and takes the icon away.
    EXPECT_TRUE(Main().Unload());
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(trayIcons.Showing());
}

TEST_F(TrayFormTest, ExitUnloadsEveryWindow) {
    Main().Load();
    // The temperature window is loaded only so that the exit has a third window to unload.
    app->Temperature().Load();
    Tray().Load();
    Choose(L"item1323");
    EXPECT_FALSE(Tray().IsLoaded());
    EXPECT_FALSE(Main().IsLoaded());
    EXPECT_FALSE(app->Temperature().IsLoaded());
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(trayIcons.Showing());
    // The counter query is closed exactly once, although several windows unload on the way out.
    EXPECT_EQ(counters.closes, 1);
}

}  // namespace

// The memory window: its load, heartbeat and status refresh, the freeing triggers and options,
// and its start-up entries, with every seam replaced and the timers fired by hand.
#include <gtest/gtest.h>
#include <functional>
#include "monitor_fixture.h"
#include "monitor/registry_component.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "runtime/core/app_info.h"

namespace {

using monitortest::Memory;

// Paths here are as the program names them. WriteText and ReadText pass them through ResolvePlace,
// which moves them below the test key, so the tests never read or write the user's own Run key.
const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The quotes belong to the expected value: without them Windows could split a start-up command at
// a space in the folder name.
std::wstring QuotedProgram() { return L"\"" + rt::ProgramFolder() + L"\\" + rt::ProgramName() + L".exe\""; }

// Counts blocks and lets a test act while a run holds them.
class HookedAllocator : public monitor::CountingAllocator {
public:
    // The base class counts first, so the hook gets the one-based number of the block just taken,
    // 1 for the first. A refused block does not reach the hook.
    void* Take() override {
        void* block = CountingAllocator::Take();
        if (block && onTake) onTake(taken);
        return block;
    }
    // May stay empty; Take checks it before calling.
    std::function<void(int)> onTake;
};

class MainFormTest : public monitortest::MonitorFixture {
protected:
    // Loading is left to each test rather than to the fixture, so that a test can store registry
    // values before the window reads them.
    void Load() { Main().Load(); }
};

// The stored choice is 3, yet the load selects option 0. The stored option counts only once the
// automatic box is unchecked and checked again, which the last part of the test does.
TEST_F(MainFormTest, LoadShowsTheWindowTopmostWithTheAutomaticOptionAtTenPercent) {
    // The value holds the index of the option, not a percentage: index 3 is the 40 % option, as
    // the threshold of 0.4 at the end shows.
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quillmoor\\Free Ram", L"AutoFree", "3");
    Load();
    EXPECT_TRUE(Main().IsVisible());
    EXPECT_TRUE(::GetWindowLongW(Main().Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Check(L"CheckOptionRAM", 1).Value(), 1);
    EXPECT_TRUE(Control<rt::OptionButton>(L"OptionRAMPercent", 0).Value());
    EXPECT_FALSE(Control<rt::OptionButton>(L"OptionRAMPercent", 3).Value());
    EXPECT_FLOAT_EQ(Main().Threshold(), 0.1f);
    // Entry 2 of the list is the half hour, hence the 1800 seconds in the label below.
    EXPECT_EQ(Control<rt::ComboBox>(L"TimeCombo").ListIndex(), 2);
    EXPECT_EQ(Label(L"Label8").Caption(), L"1800");
    EXPECT_EQ(Check(L"CheckOptionRAM", 0).Value(), 0);
    // The button stays disabled until a status refresh has supplied a figure to work from.
    EXPECT_FALSE(Control(L"XPButton1").GetProperty(L"Enabled")->AsBool());
    EXPECT_EQ(Control<rt::Frame>(L"XPFrame2").Caption(), L"CPU");
    // The caption pass, 20 ms after the load (it may have come already), gives the button its
    // Tag's text over the fixed caption, and stops.
    Main().ApplyMainFormCaptions();
    EXPECT_EQ(Control(L"XPButton1").GetProperty(L"Caption")->AsString(), L"Optimize");
    // Switching the timer on by hand makes the pass repeatable here, whether or not it has already
    // run.
    Timer(L"Timer5").Underlying().SetEnabled(true);
    ASSERT_TRUE(Timer(L"Timer5").Fire());
    EXPECT_EQ(Control(L"XPButton1").GetProperty(L"Caption")->AsString(), L"Optimize Now");
    // Fire returns false for a timer that is off, so this shows that the handler stopped its own
    // timer.
    EXPECT_FALSE(Timer(L"Timer5").Fire());
    // Checking the automatic option again brings the stored option into force.
    Check(L"CheckOptionRAM", 1).SetValue(0);
    // Unchecking the automatic box clears all five percentage options, not just the selected one.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Control<rt::OptionButton>(L"OptionRAMPercent", i).Value());
    Check(L"CheckOptionRAM", 1).SetValue(1);
    EXPECT_TRUE(Control<rt::OptionButton>(L"OptionRAMPercent", 3).Value());
    EXPECT_FLOAT_EQ(Main().Threshold(), 0.4f);
}

// Status is read on one heartbeat in eleven. The test counts reads of the fake memory status to
// find the exact beat, then checks each figure derived from 2500 MB free of 4000 MB.
TEST_F(MainFormTest, RefreshComesOnTheEleventhHeartbeatWithTheFixedPointFigures) {
    Load();
    // Reads are compared with this baseline, so the test does not depend on how often the load
    // itself reads the status.
    const int readsAtLoad = memory.reads;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    EXPECT_EQ(memory.reads, readsAtLoad);
    EXPECT_EQ(Label(L"Label9").Caption(), L"");
    ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    EXPECT_EQ(memory.reads, readsAtLoad + 1);

    EXPECT_EQ(Gauge(L"p").max, 4000);
    EXPECT_EQ(Gauge(L"p").value, 2500);
    EXPECT_EQ(Gauge(L"p").look, 1);
    // 2500 of 4000 is 62.5 %, shown as 62. The leading space is part of the caption, so
    // comparisons must include it.
    EXPECT_EQ(Label(L"Label9").Caption(), L" 62");
    EXPECT_EQ(Label(L"Label5").Caption(), L"4000 Ram");
    EXPECT_EQ(Label(L"l1").Caption(), L"Free  62 %  Free \r\n\r\n2500 MB  of 4000 MB");
    EXPECT_EQ(Control<rt::UserControlHost>(L"Slider1").GetProperty(L"Max")->AsLong(), 4000);
    EXPECT_TRUE(Control(L"XPButton1").GetProperty(L"Enabled")->AsBool());
    // Used memory is the difference of the two rounded figures: 4000 - 2500 = 1500.
    EXPECT_EQ(Main().UsedMB(), 1500);
    // The next heartbeat publishes the share and the processor control's previous sample: the
    // load's first sample came within one clock tick of the priming, so it read 100.
    auto& cpu = Control<rt::UserControlHost>(L"CpuUsageControl1");
    ASSERT_TRUE(cpu.FindTimer(L"tmrRefresh")->Fire());
    ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    EXPECT_EQ(app->Figures().freeRamPercent, 62);
    EXPECT_EQ(app->Figures().cpuUsagePercent, 100);
    // The beat fired above was the first of the new count. Nine more make ten without a read, and
    // the one after them is the eleventh.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    EXPECT_EQ(memory.reads, readsAtLoad + 1);
    ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    EXPECT_EQ(memory.reads, readsAtLoad + 2);
}

// Below 20 % free the look is 0, from 20 % up to 50 % it is 2, and above 50 % it is 1. At exactly
// 50 % the previous look stays, so the table visits 500 after each of the three looks.
TEST_F(MainFormTest, GaugeLookFollowsTheFreeShareAndHoldsAtExactlyFifty) {
    Load();
    Check(L"CheckOptionRAM", 1).SetValue(0);  // no freeing at low shares
    struct Step {
        uint64_t total, available;
        int16_t look;
    };
    // The order matters, because a step at 500 expects the look left by the step before it. 200 of
    // 1000 gives look 2 while 199 gives 0, so 19.9 % must not be rounded up to 20.
    const Step steps[] = {{1000, 190, 0}, {1000, 500, 0}, {1000, 350, 2}, {1000, 500, 2}, {1000, 200, 2},
                          {1000, 510, 1}, {1000, 500, 1}, {1000, 199, 0}, {1000, 1000, 1}};
    for (const Step& s : steps) {
        memory.Set(Memory(s.total, s.available));
        Refresh();
        EXPECT_EQ(Gauge(L"p").look, s.look) << s.available;
    }
    // MB figures round halves to even.
    memory.Set({8001500000ull, 4000500000ull, 0, 0});
    Refresh();
    // 8001.5 goes up to the even 8002, while 4000.5 goes down to the even 4000.
    EXPECT_EQ(Gauge(L"p").max, 8002);
    EXPECT_EQ(Gauge(L"p").value, 4000);
}

// Follows one run started by the button: the before figure, the blocks taken, the state of the
// controls during the run, and the after figure that Timer3 supplies later.
TEST_F(MainFormTest, OptimizeNowFreesWithBeforeAndAfterFigures) {
    Load();
    Main().XPButton1_Click();  // before the first refresh there is no figure: nothing happens
    EXPECT_EQ(allocator.taken, 0);
    // A free share of 25 % lies above the 10 % threshold, so the refresh starts no low-memory run
    // that would disturb the count.
    memory.Set(Memory(4000, 1000));
    Refresh();
    HookedAllocator hooked;
    // Replaces the fixture's allocator until the test ends, so blocks are counted in hooked and no
    // longer in allocator.
    monitor::ScopedBlockAllocator scope(hooked);
    bool gaugeShown = true;
    hooked.onTake = [&](int taken) {
        // The hook runs inside Take, in the middle of the run, so this click re-enters the form.
        // Had it started a second run, the total of 1300 and the single beep below would not hold.
        if (taken == 1) Main().XPButton1_Click();  // a second trigger inside the run is turned away
        if (taken == 2) {
            // The automatic option is off while the run lasts.
            EXPECT_EQ(Check(L"CheckOptionRAM", 1).Value(), 0);
            gaugeShown = Control(L"g").Visible();
        }
    };
    Main().XPButton1_Click();
    EXPECT_EQ(hooked.taken, 1300);  // 1000 + 3000 / 10
    // The peak equals the total: all blocks are held at once and released together at the end, not
    // one after another.
    EXPECT_EQ(hooked.maxHeld, 1300);
    EXPECT_EQ(hooked.held, 0);
    EXPECT_TRUE(gaugeShown);
    EXPECT_FALSE(Control(L"g").Visible());
    EXPECT_EQ(Gauge(L"g").max, 1300);
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_EQ(Label(L"Label10").Caption(), L" 25");
    EXPECT_EQ(Gauge(L"ProgBarXP1").value, 25);
    // The run puts the automatic option back to the state it had before.
    EXPECT_EQ(Check(L"CheckOptionRAM", 1).Value(), 1);
    memory.Set(Memory(4000, 2000));
    Refresh();
    // Timer3 supplies the after figure, here 2000 of 4000 or 50 %, and then switches itself off,
    // so it cannot fire twice for one run.
    ASSERT_TRUE(Timer(L"Timer3").Fire());
    EXPECT_EQ(Label(L"Label11").Caption(), L" 50");
    EXPECT_EQ(Gauge(L"ProgBarXP2").value, 50);
    EXPECT_FALSE(Timer(L"Timer3").Fire());
}

TEST_F(MainFormTest, AFailedFreeingKeepsNothingAndHidesTheGauge) {
    Load();
    memory.Set(Memory(4000, 1000));
    Refresh();
    // failAt counts from zero: two blocks are handed out and the third is refused.
    allocator.failAt = 2;
    Main().XPButton1_Click();
    EXPECT_EQ(allocator.taken, 2);
    EXPECT_EQ(allocator.held, 0);
    EXPECT_EQ(Main().Freer().BlocksHeld(), 0u);
    EXPECT_FALSE(Control(L"g").Visible());
    // The beep marks success, so a run that broke off has to stay silent.
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_FALSE(Main().Freer().Busy());
}

TEST_F(MainFormTest, AnAmountBeyondSixteenBitsStartsNoRun) {
    Load();
    // Used memory is 7240 MB and a tenth of it 724, which makes 33484 blocks, more than the 32767
    // a signed 16-bit count can hold. With about 82 % free the low-memory rule stays out of it.
    memory.Set(Memory(40000, 32760));  // 32760 + 724 blocks
    Refresh();
    Main().XPButton1_Click();
    EXPECT_EQ(allocator.taken, 0);
    EXPECT_EQ(sounds.beeps, 0);
    // A refused amount must leave the automatic option as it was, although a real run switches it
    // off for a time.
    EXPECT_EQ(Check(L"CheckOptionRAM", 1).Value(), 1);
    EXPECT_FALSE(Main().LowMemoryRunPending());
}

// A refresh that finds memory low only marks a run as pending. The run itself starts from the
// message queue, so it happens in Pump, after the timer handler has returned.
TEST_F(MainFormTest, LowMemoryRunStartsAfterTheTickAndTheHeartbeatGoesOn) {
    Load();
    memory.Set(Memory(1000, 50));  // 5 % free, below the 10 % threshold
    Refresh();
    EXPECT_EQ(allocator.taken, 0);  // not inside the tick
    EXPECT_TRUE(Main().LowMemoryRunPending());
    EXPECT_EQ(Label(L"Label10").Caption(), L" 5");
    HookedAllocator hooked;
    monitor::ScopedBlockAllocator scope(hooked);
    uint64_t ticksDuringRun = 0;
    hooked.onTake = [&](int taken) {
        // Acts once, at the third block, when the run is well under way and holds memory.
        if (taken != 3) return;
        const uint64_t before = Timer(L"GlobalTimer").Underlying().TickCount();
        Refresh();  // eleven heartbeats: a refresh that finds memory still low starts nothing more
        ticksDuringRun = Timer(L"GlobalTimer").Underlying().TickCount() - before;
    };
    Pump();
    // All eleven beats reached the timer's handler during the run, so the heartbeat is not blocked
    // by it.
    EXPECT_EQ(ticksDuringRun, 11u);
    EXPECT_EQ(hooked.taken, 145);  // 50 + 950 / 10
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_FALSE(Main().LowMemoryRunPending());
    EXPECT_TRUE(Timer(L"Timer3").Fire());
}

// Without a hold, a run that can take nothing would be started again at each refresh while memory
// stays low. The test shows the hold, its end after a minute, and its early end once memory
// recovers.
TEST_F(MainFormTest, ARunThatFreesNothingIsSilentAndHoldsTheLowMemoryRuleOff) {
    Load();
    // 5 % free, and no commit headroom beyond the margin: a run can take nothing.
    monitor::MemorySnapshot full = Memory(1000, 50);
    // Headroom equal to the margin leaves room for zero blocks, although the 5 % share still calls
    // for a run.
    full.availableCommit = monitor::kFreeingMargin;
    memory.Set(full);
    Refresh();
    ASSERT_TRUE(Main().LowMemoryRunPending());
    Main().XPButton1_Click();  // the user's run goes first and takes the rule's place
    EXPECT_EQ(allocator.taken, 0);
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_EQ(Label(L"Label10").Caption(), L" 5");
    EXPECT_FALSE(Timer(L"Timer3").Fire()) << "no after figure for a run that took nothing";
    EXPECT_FALSE(Main().LowMemoryRunPending());
    // Memory as low as before: the rule holds off for a minute after the fruitless run.
    SYSTEMTIME t{2026, 3, 1, 2, 12, 0, 0, 0};
    // The fruitless run took place at 12:00:00 on the fixed clock, so second 59 is still inside
    // the hold and 12:01:00, set below, is the first moment outside it.
    for (WORD second : {0, 1, 59}) {
        t.wSecond = second;
        clock.Set(t);
        Refresh();
        EXPECT_FALSE(Main().LowMemoryRunPending()) << "at second " << second;
    }
    t.wMinute = 1;
    t.wSecond = 0;
    clock.Set(t);
    Refresh();
    ASSERT_TRUE(Main().LowMemoryRunPending());
    // This run is fruitless too, and it starts a new hold from 12:01:00.
    Pump();
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_FALSE(Timer(L"Timer3").Fire());
    Refresh();
    EXPECT_FALSE(Main().LowMemoryRunPending()) << "held off again";
    // Free memory above the threshold ends the hold: the next low share frees at once.
    memory.Set(Memory(1000, 500));
    Refresh();
    // Memory() also restores the wide commit headroom, so this run can take its blocks. The clock
    // has not moved since the last fruitless run: the refresh at 50 % alone ended the hold.
    memory.Set(Memory(1000, 50));
    Refresh();
    ASSERT_TRUE(Main().LowMemoryRunPending());
    Pump();
    // 50 + 950 / 10 = 145. The count covers the whole test, so it also confirms that the earlier
    // runs took nothing.
    EXPECT_EQ(allocator.taken, 145);
    EXPECT_EQ(sounds.beeps, 1);
}

// Timer2 counts changes of the clock's second, not its own ticks, and starts a run when the count
// reaches the chosen interval.
TEST_F(MainFormTest, TimedFreeingEveryIntervalOnTheFirstTab) {
    Load();
    const int32_t seconds[] = {300, 900, 1800, 3600};
    auto& combo = Control<rt::ComboBox>(L"TimeCombo");
    for (int i = 0; i < 4; ++i) {
        combo.SetListIndex(i);
        EXPECT_EQ(Label(L"Label8").Caption(), std::to_wstring(seconds[i]));
    }
    combo.SetListIndex(0);
    memory.Set(Memory(4000, 2000));
    Refresh();
    Check(L"CheckOptionRAM", 0).SetValue(1);
    // Leaves the first tab on purpose: the run has to bring it back to the front.
    Control(L"SSTab1").SetProperty(L"Tab", 1);
    SYSTEMTIME t{2026, 3, 1, 2, 12, 0, 0, 0};
    // Each pass moves the clock by one second, up to 12:04:59, which is one second short of the
    // 300 chosen above.
    for (int second = 1; second <= 299; ++second) {
        t.wMinute = static_cast<WORD>(second / 60);
        t.wSecond = static_cast<WORD>(second % 60);
        clock.Set(t);
        ASSERT_TRUE(Timer(L"Timer2").Fire());
        ASSERT_TRUE(Timer(L"Timer2").Fire());  // the same second again counts nothing
    }
    EXPECT_EQ(Label(L"NextOptimizeLabel").Caption(), L"299");
    EXPECT_EQ(allocator.taken, 0);
    t.wMinute = 5;
    t.wSecond = 0;
    clock.Set(t);
    ASSERT_TRUE(Timer(L"Timer2").Fire());
    // The timed run happens inside the tick itself, so no Pump is needed, unlike with the
    // low-memory rule.
    EXPECT_EQ(allocator.taken, 2200);  // 2000 + 2000 / 10
    EXPECT_EQ(Label(L"NextOptimizeLabel").Caption(), L"0");
    EXPECT_EQ(Control(L"SSTab1").GetProperty(L"Tab")->AsLong(), 0);
    // Unchecking stops the timer and the count.
    Check(L"CheckOptionRAM", 0).SetValue(0);
    EXPECT_FALSE(Timer(L"Timer2").Fire());
}

// Each click on the button applies the box: 1 writes the entry, 0 deletes it and 2 does nothing.
// The tray's own entry has to agree with the box after each change.
TEST_F(MainFormTest, StartEntryIsWrittenQuotedAndTheBoxTellsTheRealState) {
    Load();
    app->Tray().Load();  // its "Load on startup" entry follows the box
    auto& box = Check(L"XPCheck1");
    box.SetValue(1);
    Control(L"StyleButton2").Raise(L"Click");
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kRun, L"Gaugeline"), QuotedProgram());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"will run");
    EXPECT_EQ(boxes.shown()[0].title, L"Start Up");
    EXPECT_EQ(boxes.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(app->Tray().StartEntryChecked());

    box.SetValue(0);
    Control(L"StyleButton2").Raise(L"Click");
    EXPECT_FALSE(ReadText(HKEY_CURRENT_USER, kRun, L"Gaugeline"));
    Control(L"StyleButton2").Raise(L"Click");  // nothing to delete: still "will not run"
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[1].text, L"will not run");
    EXPECT_EQ(boxes.shown()[2].text, L"will not run");
    EXPECT_FALSE(app->Tray().StartEntryChecked());

    box.SetValue(2);  // greyed: nothing
    Control(L"StyleButton2").Raise(L"Click");
    EXPECT_EQ(boxes.shown().size(), 3u);
}

TEST_F(MainFormTest, AStartEntryThatCannotBeWrittenIsReportedAndUnchecked) {
    monitor::RegistryPlace run = monitor::ResolvePlace(HKEY_CURRENT_USER, kRun);
    // Removes the key that the fixture created, so the write has nowhere to go and fails.
    ASSERT_EQ(::RegDeleteKeyW(run.hive, run.path.c_str()), ERROR_SUCCESS);
    Load();
    Check(L"XPCheck1").SetValue(1);
    Control(L"StyleButton2").Raise(L"Click");
    // The box goes back to unchecked, because it has to show what is really stored, not what was
    // asked for.
    EXPECT_EQ(Check(L"XPCheck1").Value(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text, L"will run");
    EXPECT_FALSE(boxes.shown()[0].text.empty());
    EXPECT_EQ(boxes.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(MainFormTest, LoadReadsTheStoredBoxesAndAStartMinimisedWindowHides) {
    // The stored path is not this program's, yet the box is checked: the load looks for a
    // non-empty entry and does not compare the path.
    WriteText(HKEY_CURRENT_USER, kRun, L"Gaugeline", "\"C:\\x\\Gaugeline.exe\"");
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\davevev\\1", L"2", "1");
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\startup\\ram", L"opt", "1");
    Load();
    EXPECT_EQ(Check(L"XPCheck1").Value(), 1);
    EXPECT_EQ(Check(L"Check2").Value(), 1);
    EXPECT_EQ(Check(L"Check1").Value(), 1);
    ASSERT_TRUE(Timer(L"Timer1").Fire());
    EXPECT_FALSE(Main().IsVisible());
    EXPECT_FALSE(Timer(L"Timer1").Fire());
}

// The counterpart of the test above: an empty entry, a letter and a number other than 1 all leave
// the boxes unchecked, and Timer1, which hides the window, is not started.
TEST_F(MainFormTest, EmptyOrOddStoredValuesLeaveTheBoxesAlone) {
    WriteText(HKEY_CURRENT_USER, kRun, L"Gaugeline", "");
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\davevev\\1", L"2", "x");
    WriteText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\startup\\ram", L"opt", "7");
    Load();
    EXPECT_EQ(Check(L"XPCheck1").Value(), 0);
    EXPECT_EQ(Check(L"Check2").Value(), 0);
    EXPECT_EQ(Check(L"Check1").Value(), 0);
    EXPECT_FALSE(Timer(L"Timer1").Fire());
}

// Check2 governs both the machine-wide Run entry and the davevev value, and Check1 the opt value.
// A box at 2 leaves what it governs unchanged.
TEST_F(MainFormTest, DisplayOptionsWriteTheMachineWideValues) {
    Load();
    const std::wstring machineRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    Check(L"Check2").SetValue(1);
    Check(L"Check1").SetValue(1);
    Control<rt::OptionButton>(L"OptionRAMPercent", 2).SetValue(true);
    Control(L"MultiLookButton1").Raise(L"Click");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, machineRun, rt::ProgramTitle()), QuotedProgram());
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\davevev\\1", L"2"), L"1");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\startup\\ram", L"opt"), L"1");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quillmoor\\Free Ram", L"AutoFree"), L"2");

    Check(L"Check2").SetValue(0);
    Check(L"Check1").SetValue(2);
    // The caption lying over the button is a control of its own and has to do the same as the
    // button.
    Control(L"MultiLookButton1Text").Raise(L"Click");
    EXPECT_FALSE(ReadText(HKEY_LOCAL_MACHINE, machineRun, rt::ProgramTitle()));
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\davevev\\1", L"2"), L"0");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\startup\\ram", L"opt"), L"1");  // greyed: untouched

    // The greyed box follows a click that stored 0 and removed the Run entry, so both must still
    // be in that state afterwards.
    Check(L"Check2").SetValue(2);
    Control(L"MultiLookButton1").Raise(L"Click");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\davevev\\1", L"2"), L"0");
    EXPECT_FALSE(ReadText(HKEY_LOCAL_MACHINE, machineRun, rt::ProgramTitle()));
}

TEST_F(MainFormTest, PageButtonsHelpAndUnload) {
    Load();
    Control(L"StyleButton3").Raise(L"Click");
    EXPECT_FALSE(Main().IsVisible());
    EXPECT_TRUE(app->Temperature().IsVisible());
    EXPECT_TRUE(Control(L"StyleButton3").GetProperty(L"Value")->AsBool());
    BYTE alpha = 0;
    EXPECT_TRUE(::GetLayeredWindowAttributes(app->Temperature().Hwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 245);

    Control(L"Label15").Raise(L"Click");
    ASSERT_EQ(shell.opened().size(), 1u);
    EXPECT_EQ(shell.opened()[0].file, rt::ProgramFolder() + L"\\Brightmere.chm");

    // Leaves a low-memory run waiting in the queue, so that the unload below has something to
    // cancel.
    memory.Set(Memory(1000, 50));
    Refresh();
    EXPECT_TRUE(Main().LowMemoryRunPending());
    // Unloading this window ends the program and takes the other windows with it.
    EXPECT_TRUE(Main().Unload());
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(app->Temperature().IsLoaded());
    Pump();
    EXPECT_EQ(allocator.taken, 0);  // the pending run went with the window
}

}  // namespace

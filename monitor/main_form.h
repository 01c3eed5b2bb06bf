// MainForm: the monitor's memory window. Three pages (memory and processor, options, processes),
// the 100 ms heartbeat that publishes the free-memory and processor figures and refreshes the
// memory gauges every eleventh tick, the freeing triggers and options, and the start-up entries.
#pragma once
#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>
#include "monitor/memory_freeing.h"
#include "monitor/posted_call.h"
#include "runtime/forms/form.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/progress_gauge.h"

namespace monitor {

class Monitor;
class CpuUsageControl;

class MainForm : public rt::Form, private FreeingView {
public:
    explicit MainForm(Monitor& monitor);

    // Where the window goes when it is shown while lying on no monitor (twips).
    static constexpr POINT kHome{1200, 900};

    // The fixed captions 740 to 744 of the memory and processor frames, the button and the two
    // before-and-after headings. Touching the controls loads the window.
    void ApplyMainFormCaptions();
    // "Optimize Now": the before-and-after freeing (the tray menu runs it too).
    void XPButton1_Click();
    // Reads the memory figures and updates gauge, texts and look; then the low-memory rule.
    void RefreshMemoryStatus();
    // Opacity 245, normal window state, back on screen, visible (the tray icon and the
    // temperature window's page button).
    void ShowNormal();
    // The "Load automatically on Windows startup" box: 1 while the per-user start entry exists.
    // The temperature page button's pressed state.
    void SetTemperaturePageButton(bool pressed);
    int16_t StartEntryCheck();
    void SetStartEntryCheck(int16_t value);

    // --- state, for the tray form and tests ---
    int32_t TotalMB() const { return totalMB_; }
    int32_t AvailableMB() const { return availableMB_; }
    int32_t UsedMB() const { return usedMB_; }
    float Threshold() const { return threshold_; }
    const MemoryFreer& Freer() const { return freer_; }
    bool LowMemoryRunPending() const { return lowMemoryRun_.Pending(); }

protected:
    void OnLoad() override;
    void OnUnload(int16_t& cancel) override;
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;

private:
    // FreeingView
    void BlockTaken(int32_t index, int32_t count) override;
    void RunEnded() override;
    bool Abandoned() override;

    rt::Label& Text(const wchar_t* name) const;
    rt::CheckBox& Check(const wchar_t* name, int index = -1) const;
    rt::OptionButton& Option(int index) const;
    rt::TimerControl& Timer(const wchar_t* name) const;
    rt::ProgressGauge& Gauge(const wchar_t* name) const;
    CpuUsageControl& CpuUsage() const;
    void SetStyleButton(const wchar_t* name, const rt::PropertyValue& value, const wchar_t* property = L"Value");

    void Heartbeat();
    void LowMemoryRule();
    // Whether the low-memory rule is held off now; ends the hold once free memory is back at the
    // threshold or a minute has passed since the run that freed nothing.
    bool LowMemoryRuleHeld(bool low);
    void RunLowMemoryFreeing();
    void BeforeAndAfter();
    void AfterDisplay();
    FreeingOutcome FreeMemory(int16_t blocks);
    void TimedTick();
    void ShowInterval();
    void CountSecond();
    void CheckTimedFreeing();
    void OnCheckOptionRAM(int index);
    void OnOptionRAMPercent(int index);
    void InitFreeingOptions();
    void ReadCheckBoxSetting(const wchar_t* box, const wchar_t* section, const wchar_t* key, const wchar_t* name);
    void ApplyStartEntry();
    void ApplyDisplayOptions();
    void ShowTemperatureWindow();

    Monitor& monitor_;
    MemoryFreer freer_;
    PostedCall lowMemoryRun_;
    int16_t lowMemoryBlocks_ = 0;
    // When a run last freed nothing (a date); the rule waits for a change before it runs again.
    std::optional<double> fruitlessRunAt_;
    int32_t totalMB_ = 0, availableMB_ = 0, usedMB_ = 0;
    int16_t heartbeatCount_ = 0;
    int16_t heartbeatDivider_ = 10;
    CpuUsageControl* heartbeatCpu_ = nullptr;     // the controls the heartbeat reads, while loaded
    rt::ProgressGauge* heartbeatGauge_ = nullptr;
    float threshold_ = 0.1f;
    bool unloading_ = false;
};

}  // namespace monitor

// CpuUsageControl: the processor-load control of the memory window. Placeholder until its sampling
// and drawing arrive: it keeps its Caption and draws nothing.
#pragma once
#include <string>
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace monitor {

class CpuUsageControl : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Change Click DblClick MouseDown MouseMove MouseUp Started Stopped";
    CpuUsageControl() { ExposeStoredProperties(Table()); }
    void StartMonitor() {}
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

protected:
    void ReadProperties(const rt::PropertyBag& bag) override { Table().Read(*this, bag); }
    void WriteProperties(rt::PropertyBag& bag) override { Table().Write(*this, bag); }

private:
    static const rt::StoredProperties<CpuUsageControl>& Table();
    std::wstring caption_ = L"50";
};

inline const rt::ControlKind kCpuUsageControl = rt::UserControlKind<CpuUsageControl>(L"CpuUsageControl");

}  // namespace monitor

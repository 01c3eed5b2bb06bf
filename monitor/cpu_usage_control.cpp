#include "monitor/cpu_usage_control.h"

namespace monitor {

CpuUsageControl::CpuUsageControl() {
    ExposeProperty(L"Caption", [this] { return rt::PropertyValue(caption_); },
                   [this](const rt::PropertyValue& v) { SetCaption(v.AsString()); });
}

void CpuUsageControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    PropertyChanged(L"Caption");
}

void CpuUsageControl::ReadProperties(const rt::PropertyBag& bag) { caption_ = bag.ReadProperty(L"Caption", L"50").AsString(); }

void CpuUsageControl::WriteProperties(rt::PropertyBag& bag) { bag.WriteProperty(L"Caption", caption_, L"50"); }

}  // namespace monitor

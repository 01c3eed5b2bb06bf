#include "monitor/cpu_usage_control.h"

namespace monitor {

const rt::StoredProperties<CpuUsageControl>& CpuUsageControl::Table() {
    using P = rt::StoredProperties<CpuUsageControl>;
    static const P table({P::Field(L"Caption", L"50", &CpuUsageControl::caption_, P::Through(&CpuUsageControl::SetCaption))});
    return table;
}

void CpuUsageControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    PropertyChanged(L"Caption");
}

}  // namespace monitor

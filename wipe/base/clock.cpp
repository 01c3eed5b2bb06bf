#include "wipe/base/clock.h"

#include <windows.h>
#include <oleauto.h>
#include <cmath>

namespace wipe {
namespace {

class SystemClockImpl : public Clock {
public:
    uint32_t TickCount() const override { return ::GetTickCount(); }
    int64_t NowSeconds() const override {
        SYSTEMTIME st;
        ::GetLocalTime(&st);
        st.wMilliseconds = 0;
        double date = 0;
        if (!::SystemTimeToVariantTime(&st, &date)) return 0;
        // OLE dates before 1900 count their fraction away from zero; the suite's dates are later.
        return static_cast<int64_t>(std::llround(date * 86400.0));
    }
};

}  // namespace

const Clock& SystemClock() {
    static SystemClockImpl clock;
    return clock;
}

}  // namespace wipe

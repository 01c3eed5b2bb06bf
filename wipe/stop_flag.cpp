#include "wipe/stop_flag.h"

#include <windows.h>

namespace wipe {
namespace {

// The flag lives in a thread-local slot as the slot's own value, so a thread needs no storage
// of its own and nothing is left behind when it ends. A fresh slot reads 0 (False) everywhere.
class StopSlot {
public:
    StopSlot() : index_(::TlsAlloc()) {}
    ~StopSlot() { if (index_ != TLS_OUT_OF_INDEXES) ::TlsFree(index_); }
    StopSlot(const StopSlot&) = delete;
    StopSlot& operator=(const StopSlot&) = delete;
    bool get() const { return index_ != TLS_OUT_OF_INDEXES && ::TlsGetValue(index_) != nullptr; }
    void set(bool stop) {
        if (index_ != TLS_OUT_OF_INDEXES) ::TlsSetValue(index_, stop ? reinterpret_cast<void*>(1) : nullptr);
    }
private:
    DWORD index_;
};

StopSlot& Slot() {
    static StopSlot slot;
    return slot;
}

}  // namespace

bool StopRequested() { return Slot().get(); }
void SetStopProcessing(bool stop) { Slot().set(stop); }

}  // namespace wipe

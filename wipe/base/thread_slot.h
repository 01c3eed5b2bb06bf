// One pointer-sized value per thread, kept in a thread-local slot as the slot's own value: a
// thread needs no storage of its own and leaves nothing behind when it ends. Every thread reads 0
// until it sets a value (and always when the system has no slot to give).
#pragma once
#include <windows.h>
#include <cstdint>

namespace wipe {

class ThreadSlot {
public:
    ThreadSlot() : index_(::TlsAlloc()) {}
    ~ThreadSlot() {
        if (index_ != TLS_OUT_OF_INDEXES) ::TlsFree(index_);
    }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    uintptr_t get() const {
        return index_ == TLS_OUT_OF_INDEXES ? 0 : reinterpret_cast<uintptr_t>(::TlsGetValue(index_));
    }
    void set(uintptr_t value) {
        if (index_ != TLS_OUT_OF_INDEXES) ::TlsSetValue(index_, reinterpret_cast<void*>(value));
    }

private:
    DWORD index_;
};

}  // namespace wipe

// The outgoing events of an object: the connection point of its event interface, which callers'
// sinks advise, and the raising of an event to every connected sink, synchronously, in the order
// they connected. The point lives inside its object and shares the object's reference count.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/com_ptr.h"

namespace wipe {

// The arguments of one raised event, first argument first (at most the six of CountTotals).
class EventParams {
public:
    static constexpr size_t kMaxArguments = 6;
    EventParams() = default;
    EventParams(const EventParams&) = delete;
    EventParams& operator=(const EventParams&) = delete;
    EventParams& Text(std::wstring_view text);
    EventParams& Long(int32_t value);
    EventParams& Bool(bool value);
    // A whole amount carried as CURRENCY.
    EventParams& Amount(int64_t whole);
    // Argument order as IDispatch::Invoke takes it: last argument first. The values stay owned
    // here; the parameters only borrow them.
    DISPPARAMS Params();
private:
    // The next empty argument (the caller gives it its value and type).
    VARIANT& Push();
    std::array<rt::UniqueVariant, kMaxArguments> args_;  // first argument first
    size_t count_ = 0;
    std::array<VARIANT, kMaxArguments> reversed_{};      // shallow copies for Invoke
};

class EventSource : public IConnectionPoint {
public:
    EventSource(IConnectionPointContainer& owner, REFIID eventIid) : owner_(owner), iid_(eventIid) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    // Calls event `id` on every sink; a sink that fails is skipped.
    void Raise(DISPID id, EventParams& args);
    size_t sinkCount() const { return sinks_.size(); }
    REFIID eventIid() const { return iid_; }

    // IUnknown (the owner's count)
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }
    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

private:
    struct Sink {
        DWORD cookie;
        rt::ComPtr<IDispatch> target;
    };
    IConnectionPointContainer& owner_;
    const IID& iid_;
    std::vector<Sink> sinks_;
    DWORD nextCookie_ = 1;
};

// IConnectionPointContainer::FindConnectionPoint and EnumConnectionPoints for an object with one
// event interface.
HRESULT FindPoint(EventSource& source, REFIID iid, IConnectionPoint** point);
HRESULT EnumeratePoints(EventSource& source, IEnumConnectionPoints** points);

}  // namespace wipe

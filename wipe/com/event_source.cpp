/*
 * Gathers an event's arguments, delivers the event to the connected sinks, and answers the calls
 * by which sinks connect and leave. Raise turns the EventParams values into borrowed call
 * parameters and invokes a snapshot of the list that Advise and Unadvise keep. References to the
 * connection point count on its owner, so a point or an enumerator that a caller still holds keeps
 * the owning object alive.
 */
#include "wipe/com/event_source.h"

#include <oleauto.h>
#include <olectl.h>
#include <new>
#include <stdexcept>

#include "wipe/base/number_text.h"

namespace wipe {

VARIANT& EventParams::Push() {
    // Checked before count_ moves: with six arguments in place a seventh throws and the six stay
    // as they were.
    if (count_ == kMaxArguments) throw std::length_error("more event arguments than any event has");
    return args_[count_++];
}

EventParams& EventParams::Text(std::wstring_view text) {
    VARIANT& v = Push();
    v.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!v.bstrVal) throw std::bad_alloc();
    // The type is set only once the allocation has succeeded, so after bad_alloc the argument is
    // still marked empty and its cleanup frees no string.
    v.vt = VT_BSTR;
    return *this;
}

EventParams& EventParams::Long(int32_t value) {
    VARIANT& v = Push();
    v.lVal = value;
    v.vt = VT_I4;
    return *this;
}

EventParams& EventParams::Bool(bool value) {
    VARIANT& v = Push();
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    v.vt = VT_BOOL;
    return *this;
}

EventParams& EventParams::Amount(int64_t whole) {
    VARIANT& v = Push();
    v.cyVal = CurrencyOf(whole);
    v.vt = VT_CY;
    return *this;
}

DISPPARAMS EventParams::Params() {
    // Arguments a, b, c come out as c, b, a: reversed_[0] takes args_[2]. The copies are bitwise
    // and share their strings with args_, so they must not be cleared, and args_ must outlive the
    // call.
    for (size_t i = 0; i < count_; ++i) reversed_[i] = args_[count_ - 1 - i];
    DISPPARAMS p{};
    p.rgvarg = count_ == 0 ? nullptr : reversed_.data();
    p.cArgs = static_cast<UINT>(count_);
    return p;
}

void EventSource::Raise(DISPID id, EventParams& args) {
    if (sinks_.empty()) return;
    DISPPARAMS params = args.Params();
    // A handler may connect or disconnect sinks while it runs: call the ones connected now.
    std::vector<rt::ComPtr<IDispatch>> targets;
    targets.reserve(sinks_.size());
    for (const Sink& s : sinks_) targets.push_back(s.target);
    for (const auto& target : targets) {
        // Each sink gets a fresh result, so what one handler returns is freed before the next is
        // called. The HRESULT is dropped, which is how a failing sink is passed over. A sink that
        // an earlier handler disconnected still gets this event, because targets holds a reference
        // to it.
        rt::UniqueVariant result;
        target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    }
}

STDMETHODIMP EventSource::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP EventSource::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP EventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    owner_.AddRef();
    *container = &owner_;
    return S_OK;
}

STDMETHODIMP EventSource::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    rt::ComPtr<IDispatch> target;
    // The event interface is tried first; a sink that answers only plain IDispatch is accepted
    // too, since Raise needs nothing but Invoke.
    if (FAILED(sink->QueryInterface(iid_, target.put_void())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, target.put_void()))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    try {
        // The cookie counts up only after the sink is stored, so a failed push_back uses none. The
        // first sink gets 1; on failure the caller sees 0.
        sinks_.push_back(Sink{nextCookie_, target});
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

STDMETHODIMP EventSource::Unadvise(DWORD cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->cookie == cookie) {
            // Moved out so that the reference is given up when leaving goes out of scope, after
            // the erase. That release may destroy the sink and run its code, which then finds the
            // list already consistent.
            rt::ComPtr<IDispatch> leaving = std::move(it->target);
            sinks_.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventSource::EnumConnections(IEnumConnections** connections) {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
}

HRESULT FindPoint(EventSource& source, REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (iid != source.eventIid()) return CONNECT_E_NOCONNECTION;
    source.AddRef();
    *point = &source;
    return S_OK;
}

namespace {

// Enumerates the one connection point of an object.
class OnePointEnumerator final : public IEnumConnectionPoints {
public:
    OnePointEnumerator(EventSource& source, ULONG position) : source_(source), position_(position) { source_.AddRef(); }
    virtual ~OnePointEnumerator() { source_.Release(); }
    OnePointEnumerator(const OnePointEnumerator&) = delete;
    OnePointEnumerator& operator=(const OnePointEnumerator&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IEnumConnectionPoints) return E_NOINTERFACE;
        *out = static_cast<IEnumConnectionPoints*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG n = ::InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    STDMETHODIMP Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override {
        // From the start, Next(3) hands out one point and answers S_FALSE, while Next(1) answers
        // S_OK. Without fetched a caller may ask for one point at most, as the result code then
        // tells whether it came.
        if (!points || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        if (count > 0 && position_ == 0) {
            source_.AddRef();
            points[0] = &source_;
            n = 1;
            position_ = 1;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        if (count == 0) return S_OK;
        bool had = position_ == 0;
        position_ = 1;
        return had && count == 1 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumConnectionPoints** copy) override {
        if (!copy) return E_POINTER;
        *copy = new (std::nothrow) OnePointEnumerator(source_, position_);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    LONG refs_ = 1;
    EventSource& source_;
    ULONG position_;
};

}  // namespace

HRESULT EnumeratePoints(EventSource& source, IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new (std::nothrow) OnePointEnumerator(source, 0);
    return *points ? S_OK : E_OUTOFMEMORY;
}

}  // namespace wipe

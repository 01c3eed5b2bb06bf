// Owners for COM references, BSTRs and SAFEARRAYs.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>
#include <utility>

namespace rt {

// Counted reference to a COM interface: AddRef on copy, Release on destruction.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Takes over a reference the caller already owns.
    static ComPtr Attach(T* p) noexcept { ComPtr c; c.p_ = p; return c; }
    // Adds a reference of its own.
    static ComPtr Share(T* p) noexcept { if (p) p->AddRef(); return Attach(p); }
    ComPtr(const ComPtr& o) noexcept : p_(o.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // The by-value parameter is copied or moved before the swap, so one operator serves both, and
    // the old reference is released when o goes out of scope. Self-assignment ends with the count
    // unchanged.
    ComPtr& operator=(ComPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    ~ComPtr() { if (p_) p_->Release(); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Releases the current reference first, because an out-parameter is overwritten without a look
    // at what it held.
    T** put() noexcept { reset(); return &p_; }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    // The member is null before Release runs, so code that the release triggers does not meet the
    // dying pointer here.
    void reset() noexcept { if (p_) std::exchange(p_, nullptr)->Release(); }

    // The new reference from QueryInterface belongs to the result, which is null when this pointer
    // is empty or the object lacks the interface. iid must name U, since put_void drops the type.
    template <typename U>
    ComPtr<U> As(REFIID iid) const noexcept {
        ComPtr<U> out;
        if (p_) p_->QueryInterface(iid, out.put_void());
        return out;
    }

private:
    T* p_ = nullptr;
};

// Move-only, because a BSTR has no reference count and a second owner would free it twice.
class UniqueBstr {
public:
    UniqueBstr() noexcept = default;
    // Takes ownership, so b must come from the BSTR allocator. A non-const wchar_t* also lands
    // here, while a const one is copied by the next constructor.
    explicit UniqueBstr(BSTR b) noexcept : b_(b) {}
    explicit UniqueBstr(const wchar_t* text) : b_(::SysAllocString(text)) {}
    UniqueBstr(UniqueBstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& o) noexcept { if (this != &o) { reset(); b_ = std::exchange(o.b_, nullptr); } return *this; }
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    ~UniqueBstr() { reset(); }
    BSTR get() const noexcept { return b_; }
    BSTR* put() noexcept { reset(); return &b_; }
    BSTR release() noexcept { return std::exchange(b_, nullptr); }
    void reset() noexcept { if (b_) ::SysFreeString(std::exchange(b_, nullptr)); }
    // Reads the stored length, so embedded nulls count.
    UINT length() const noexcept { return b_ ? ::SysStringLen(b_) : 0; }
private:
    BSTR b_ = nullptr;
};

class UniqueSafeArray {
public:
    UniqueSafeArray() noexcept = default;
    explicit UniqueSafeArray(SAFEARRAY* a) noexcept : a_(a) {}
    UniqueSafeArray(UniqueSafeArray&& o) noexcept : a_(std::exchange(o.a_, nullptr)) {}
    UniqueSafeArray& operator=(UniqueSafeArray&& o) noexcept { if (this != &o) { reset(); a_ = std::exchange(o.a_, nullptr); } return *this; }
    UniqueSafeArray(const UniqueSafeArray&) = delete;
    UniqueSafeArray& operator=(const UniqueSafeArray&) = delete;
    ~UniqueSafeArray() { reset(); }
    SAFEARRAY* get() const noexcept { return a_; }
    SAFEARRAY** put() noexcept { reset(); return &a_; }
    SAFEARRAY* release() noexcept { return std::exchange(a_, nullptr); }
    void reset() noexcept { if (a_) ::SafeArrayDestroy(std::exchange(a_, nullptr)); }
private:
    SAFEARRAY* a_ = nullptr;
};

// VARIANT that clears itself.
struct UniqueVariant : VARIANT {
    // VariantClear in the destructor reads the type tag, so the tag must be valid from the start.
    UniqueVariant() noexcept { ::VariantInit(this); }
    ~UniqueVariant() { ::VariantClear(this); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    void clear() noexcept { ::VariantClear(this); }
};

// A 32-bit integer VARIANT (such as a child id), which holds nothing to clear.
inline VARIANT LongVariant(LONG value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

}  // namespace rt
#endif

// Build tool: writes the type library anew from the one the IDL compiler made, adding what that
// compiler cannot express: a default value for an optional by-reference text parameter, and each
// enumeration member's own name as its help text. Everything else is copied as it stands (types,
// flags, GUIDs, versions, members, DISPIDs, parameter names, defaults, help texts), so late-bound
// callers see the same library. Runs on the build machine under the emulator, for either platform
// of the library (the library's own system kind is kept).
//   finish_type_library <compiled.tlb> <finished.tlb> [Interface.Member.Parameter=default text]...
//
// The emulator's type-library writer lays out a few things unlike the compiler, in ways its own
// reader then takes differently: a Boolean default of True, and each type's table size and layout
// fields (a dispatch-only interface would count IDispatch's members among its own, a dual one of
// the other platform would get a table too long). Those are put back as the compiler wrote them,
// and the finished library is read back and compared, member by member, with the compiled one:
// anything but the additions above fails the build.
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Why the tool stopped; printed and turned into a failing exit code.
struct Failure {
    std::wstring what;
    HRESULT hr;
};

void Check(HRESULT hr, const std::wstring& what) {
    if (FAILED(hr)) throw Failure{what, hr};
}

template <typename T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    T** put() {
        if (p) p->Release();
        p = nullptr;
        return &p;
    }
    T* operator->() const { return p; }
};

struct Bstr {
    BSTR b = nullptr;
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { ::SysFreeString(b); }
    BSTR* put() {
        ::SysFreeString(b);
        b = nullptr;
        return &b;
    }
    std::wstring text() const { return b ? std::wstring(b, ::SysStringLen(b)) : std::wstring(); }
};

// A path the emulator's programs take: a host path ("/...") on the drive that maps the host root.
std::wstring WindowsPath(const wchar_t* path) {
    std::wstring p(path);
    if (p.empty() || p[0] != L'/') return p;
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    return L"Z:" + p;
}

// The text defaults asked for on the command line: "Interface.Member.Parameter=text".
struct TextDefault {
    std::wstring type, member, parameter, value;
    bool applied = false;
};

std::vector<TextDefault> ReadDefaults(int argc, wchar_t** argv) {
    std::vector<TextDefault> out;
    for (int i = 3; i < argc; ++i) {
        std::wstring a(argv[i]);
        size_t d1 = a.find(L'.'), d2 = d1 == std::wstring::npos ? d1 : a.find(L'.', d1 + 1), eq = a.find(L'=');
        if (d2 == std::wstring::npos || eq == std::wstring::npos || eq < d2) throw Failure{L"bad default " + a, E_INVALIDARG};
        out.push_back({a.substr(0, d1), a.substr(d1 + 1, d2 - d1 - 1), a.substr(d2 + 1, eq - d2 - 1), a.substr(eq + 1)});
    }
    return out;
}

// The marker value of a True default in the written file, and the compiler's form of True there.
constexpr SHORT kTrueMarker = static_cast<SHORT>(0xAAAA);
constexpr uint32_t kWrittenMarker = 0x80000000u | (uint32_t{VT_I2} << 26) | 0xAAAAu;
constexpr uint32_t kCompiledTrue = 0x80000000u | (uint32_t{VT_BOOL} << 26) | 0xFFFFFFu;

class Copier {
public:
    Copier(ITypeLib* source, ICreateTypeLib2* target, SYSKIND syskind, std::vector<TextDefault>& defaults)
        : source_(source), target_(target), defaults_(defaults), pointerSize_(syskind == SYS_WIN64 ? 8 : 4) {}

    int trueMarkers() const { return trueMarkers_; }

    void Run() {
        const UINT count = source_->GetTypeInfoCount();
        // First every type, so that members may refer to any of them; then their contents.
        for (UINT i = 0; i < count; ++i) Create(i);
        for (Entry& e : entries_) Fill(e);
        for (Entry& e : entries_) Check(e.made->LayOut(), L"lay out " + e.name);
    }

private:
    struct Entry {
        std::wstring name;
        Com<ITypeInfo> from;  // the description to copy (a dual interface's own, vtable half)
        Com<ICreateTypeInfo2> made;
        Com<ITypeInfo> madeInfo;
    };

    void Create(UINT index) {
        entries_.emplace_back();
        Entry& e = entries_.back();
        Check(source_->GetTypeInfo(index, e.from.put()), L"type " + std::to_wstring(index));
        Bstr name;
        Check(e.from->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr), L"name of a type");
        e.name = name.text();
        TYPEATTR* attr = nullptr;
        Check(e.from->GetTypeAttr(&attr), L"attributes of " + e.name);
        TYPEKIND kind = attr->typekind;
        const bool dual = kind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
        e.from->ReleaseTypeAttr(attr);
        if (dual) {
            // A dual interface is written as its vtable half; the dispatch half follows from it.
            HREFTYPE ref = 0;
            Com<ITypeInfo> vtable;
            Check(e.from->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), L"vtable of " + e.name);
            Check(e.from->GetRefTypeInfo(ref, vtable.put()), L"vtable of " + e.name);
            e.from.p->Release();
            e.from.p = vtable.p;
            vtable.p = nullptr;
            kind = TKIND_INTERFACE;
        }
        Com<ICreateTypeInfo> made;
        Check(target_->CreateTypeInfo(const_cast<LPOLESTR>(e.name.c_str()), kind, made.put()), L"create " + e.name);
        Check(made->QueryInterface(IID_ICreateTypeInfo2, reinterpret_cast<void**>(e.made.put())), L"create " + e.name);
        Check(made->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(e.madeInfo.put())), L"create " + e.name);
        byName_[e.name] = &e;
    }

    // The new library's reference for a type the source refers to: its own copy for a type of
    // the library, the imported type itself otherwise.
    HREFTYPE Refer(ITypeInfo* owner, HREFTYPE sourceRef, Entry& into) {
        Com<ITypeInfo> referred;
        Check(owner->GetRefTypeInfo(sourceRef, referred.put()), L"referred type in " + into.name);
        Com<ITypeLib> lib;
        UINT index = 0;
        Check(referred->GetContainingTypeLib(lib.put(), &index), L"library of a referred type");
        ITypeInfo* use = referred.p;
        if (lib.p == source_) {
            Bstr name;
            Check(referred->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr), L"referred name");
            auto found = byName_.find(name.text());
            if (found == byName_.end()) throw Failure{L"unknown type " + name.text(), E_FAIL};
            use = found->second->madeInfo.p;
        }
        HREFTYPE made = 0;
        Check(into.made->AddRefTypeInfo(use, &made), L"refer to a type from " + into.name);
        return made;
    }

    // A copy of a type description with its references made for the new library.
    TYPEDESC CopyType(const TYPEDESC& from, ITypeInfo* owner, Entry& into) {
        TYPEDESC to = from;
        if (from.vt == VT_PTR || from.vt == VT_SAFEARRAY) {
            types_.push_back(CopyType(*from.lptdesc, owner, into));
            to.lptdesc = &types_.back();
        } else if (from.vt == VT_USERDEFINED) {
            to.hreftype = Refer(owner, from.hreftype, into);
        } else if (from.vt == VT_CARRAY) {
            throw Failure{L"fixed-size array in " + into.name, E_NOTIMPL};
        }
        return to;
    }

    void Fill(Entry& e) {
        TYPEATTR* attr = nullptr;
        Check(e.from->GetTypeAttr(&attr), L"attributes of " + e.name);
        Bstr doc;
        DWORD help = 0;
        Check(e.from->GetDocumentation(MEMBERID_NIL, nullptr, doc.put(), &help, nullptr), L"help of " + e.name);
        Check(e.made->SetGuid(attr->guid), L"GUID of " + e.name);
        Check(e.made->SetVersion(attr->wMajorVerNum, attr->wMinorVerNum), L"version of " + e.name);
        if (doc.b) Check(e.made->SetDocString(doc.b), L"help text of " + e.name);
        if (help) Check(e.made->SetHelpContext(help), L"help context of " + e.name);
        // References before flags: marking a type dual needs its base known.
        for (UINT i = 0; i < attr->cImplTypes; ++i) {
            HREFTYPE ref = 0;
            INT flags = 0;
            Check(e.from->GetRefTypeOfImplType(i, &ref), L"base of " + e.name);
            Check(e.made->AddImplType(i, Refer(e.from.p, ref, e)), L"base of " + e.name);
            if (SUCCEEDED(e.from->GetImplTypeFlags(i, &flags)) && flags)
                Check(e.made->SetImplTypeFlags(i, flags), L"base flags of " + e.name);
        }
        Check(e.made->SetTypeFlags(attr->wTypeFlags), L"flags of " + e.name);
        if (attr->cbAlignment) Check(e.made->SetAlignment(attr->cbAlignment), L"alignment of " + e.name);
        for (UINT i = 0; i < attr->cFuncs; ++i) CopyFunction(e, i);
        for (UINT i = 0; i < attr->cVars; ++i) CopyVariable(e, i, attr->typekind == TKIND_ENUM);
        e.from->ReleaseTypeAttr(attr);
    }

    void CopyFunction(Entry& e, UINT index) {
        FUNCDESC* f = nullptr;
        Check(e.from->GetFuncDesc(index, &f), L"member of " + e.name);
        std::unique_ptr<FUNCDESC, std::function<void(FUNCDESC*)>> release(f, [&](FUNCDESC* d) { e.from->ReleaseFuncDesc(d); });
        BSTR names[64] = {};
        UINT named = 0;
        Check(e.from->GetNames(f->memid, names, 64, &named), L"names in " + e.name);
        std::vector<Bstr> owned(named);
        for (UINT n = 0; n < named; ++n) owned[n].b = names[n];
        const std::wstring member = owned.empty() ? std::wstring() : owned[0].text();

        FUNCDESC copy = *f;
        std::vector<ELEMDESC> params(f->lprgelemdescParam, f->lprgelemdescParam + f->cParams);
        std::deque<PARAMDESCEX> defaults;
        std::deque<Bstr> defaultTexts;
        for (SHORT p = 0; p < f->cParams; ++p) {
            params[p].tdesc = CopyType(f->lprgelemdescParam[p].tdesc, e.from.p, e);
            const std::wstring parameter = static_cast<UINT>(p + 1) < named ? owned[p + 1].text() : std::wstring();
            for (TextDefault& d : defaults_) {
                if (d.type != e.name || d.member != member || d.parameter != parameter || f->invkind != INVOKE_FUNC) continue;
                const TYPEDESC& t = params[p].tdesc;
                if (t.vt != VT_PTR || t.lptdesc->vt != VT_BSTR)
                    throw Failure{L"not a text by reference: " + e.name + L"." + member + L"." + parameter, E_INVALIDARG};
                defaultTexts.emplace_back();
                defaultTexts.back().b = ::SysAllocStringLen(d.value.data(), static_cast<UINT>(d.value.size()));
                defaults.push_back(PARAMDESCEX{});
                defaults.back().cBytes = sizeof(PARAMDESCEX);
                defaults.back().varDefaultValue.vt = VT_BSTR;
                defaults.back().varDefaultValue.bstrVal = defaultTexts.back().b;
                params[p].paramdesc.pparamdescex = &defaults.back();
                params[p].paramdesc.wParamFlags |= PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
                d.applied = true;
            }
        }
        for (SHORT p = 0; p < f->cParams; ++p) {
            PARAMDESC& d = params[p].paramdesc;
            if (!(d.wParamFlags & PARAMFLAG_FHASDEFAULT) || !d.pparamdescex) continue;
            const VARIANT& v = d.pparamdescex->varDefaultValue;
            if (v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE) {
                // Written as a marker the file fix below turns into the compiler's True.
                defaults.push_back(*d.pparamdescex);
                defaults.back().varDefaultValue.vt = VT_I2;
                defaults.back().varDefaultValue.iVal = kTrueMarker;
                d.pparamdescex = &defaults.back();
                ++trueMarkers_;
            }
        }
        copy.lprgelemdescParam = params.empty() ? nullptr : params.data();
        copy.elemdescFunc.tdesc = CopyType(f->elemdescFunc.tdesc, e.from.p, e);
        // The reader gives table offsets in this process's pointer size; the library keeps its own.
        copy.oVft = static_cast<SHORT>(f->oVft / static_cast<SHORT>(sizeof(void*)) * pointerSize_);
        copy.cParamsOpt = 0;
        for (SHORT p = 0; p < f->cParams; ++p)
            if (params[p].paramdesc.wParamFlags & PARAMFLAG_FOPT) ++copy.cParamsOpt;
        // The optional count the compiler wrote for a trailing list stays as it was.
        if (f->cParamsOpt > copy.cParamsOpt) copy.cParamsOpt = f->cParamsOpt;
        Check(e.made->AddFuncDesc(index, &copy), L"add " + e.name + L"." + member);

        // A property's writer has no name for its value; every other parameter keeps its own.
        UINT give = named;
        const UINT most = static_cast<UINT>(f->cParams) + ((f->invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) ? 0 : 1);
        if (give > most) give = most;
        if (give > 0) Check(e.made->SetFuncAndParamNames(index, names, give), L"names of " + e.name + L"." + member);
        Bstr doc;
        DWORD help = 0;
        if (SUCCEEDED(e.from->GetDocumentation(f->memid, nullptr, doc.put(), &help, nullptr))) {
            if (doc.b) Check(e.made->SetFuncDocString(index, doc.b), L"help text of " + e.name + L"." + member);
            if (help) Check(e.made->SetFuncHelpContext(index, help), L"help context of " + e.name + L"." + member);
        }
    }

    void CopyVariable(Entry& e, UINT index, bool enumeration) {
        VARDESC* v = nullptr;
        Check(e.from->GetVarDesc(index, &v), L"value of " + e.name);
        VARDESC copy = *v;
        copy.elemdescVar.tdesc = CopyType(v->elemdescVar.tdesc, e.from.p, e);
        Check(e.made->AddVarDesc(index, &copy), L"add a value to " + e.name);
        Bstr name, doc;
        DWORD help = 0;
        Check(e.from->GetDocumentation(v->memid, name.put(), doc.put(), &help, nullptr), L"name of a value");
        e.from->ReleaseVarDesc(v);
        Check(e.made->SetVarName(index, name.b), L"name of " + name.text());
        // An enumeration member carries its own name as its help text.
        BSTR text = doc.b ? doc.b : enumeration ? name.b : nullptr;
        if (text) Check(e.made->SetVarDocString(index, text), L"help text of " + name.text());
        if (help) Check(e.made->SetVarHelpContext(index, help), L"help context of " + name.text());
    }

    ITypeLib* source_;
    ICreateTypeLib2* target_;
    std::vector<TextDefault>& defaults_;
    const SHORT pointerSize_;
    std::deque<Entry> entries_;
    std::map<std::wstring, Entry*> byName_;
    std::deque<TYPEDESC> types_;
    int trueMarkers_ = 0;
};

// A type library file's bytes, with the place of each type's record.
class LibraryFile {
public:
    explicit LibraryFile(const std::wstring& path) : path_(path) {
        std::ifstream in(path.c_str(), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Header: 21 numbers, one more with a help library, the offsets of the types, the segments
        // (the first of which holds the types' records).
        constexpr size_t kHeader = 0x54;
        const int32_t types = Get(0x20);
        const size_t offsets = kHeader + ((Get(0x14) & 0x100) ? 4 : 0);
        const size_t typeTable = static_cast<size_t>(Get(offsets + 4 * static_cast<size_t>(types)));
        for (int32_t i = 0; i < types; ++i)
            records_.push_back(typeTable + static_cast<size_t>(Get(offsets + 4 * static_cast<size_t>(i))));
    }

    int32_t Get(size_t offset) const {
        int32_t v;
        std::memcpy(&v, At(offset, 4), 4);
        return v;
    }
    void Copy(const LibraryFile& from, size_t fromOffset, size_t offset, size_t size) {
        std::memcpy(At(offset, size), from.At(fromOffset, size), size);
    }
    std::vector<char>& bytes() { return bytes_; }
    const std::vector<size_t>& records() const { return records_; }

    void Save() const {
        std::ofstream out(path_.c_str(), std::ios::binary | std::ios::trunc);
        out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        if (!out) throw Failure{L"rewrite " + path_, E_FAIL};
    }

private:
    const char* At(size_t offset, size_t size) const {
        if (offset + size > bytes_.size()) throw Failure{L"short type library " + path_, E_FAIL};
        return bytes_.data() + offset;
    }
    char* At(size_t offset, size_t size) { return const_cast<char*>(static_cast<const LibraryFile&>(*this).At(offset, size)); }

    std::wstring path_;
    std::vector<char> bytes_;
    std::vector<size_t> records_;
};

// The written file put into the compiler's form where the emulator's writer lays it out
// differently (see the top of this file): each type's table size and layout fields as the
// compiler wrote them, and the compiler's True for every True default.
void FixWrittenFile(const std::wstring& path, const std::wstring& compiledPath, int trueMarkers) {
    LibraryFile written(path);
    const LibraryFile compiled(compiledPath);
    if (written.records().size() != compiled.records().size()) throw Failure{L"types written", E_FAIL};
    // Record fields: kind, elements, flags, table size, size, the two layout words.
    constexpr size_t kKind = 0x00, kElements = 0x18, kFlags = 0x30, kTable = 0x4E, kSize = 0x50, kLayout = 0x54;
    for (size_t i = 0; i < written.records().size(); ++i) {
        const size_t w = written.records()[i], c = compiled.records()[i];
        if ((written.Get(w + kKind) & 0xF) != (compiled.Get(c + kKind) & 0xF) ||
            written.Get(w + kElements) != compiled.Get(c + kElements) || written.Get(w + kFlags) != compiled.Get(c + kFlags))
            throw Failure{L"type " + std::to_wstring(i) + L" written unlike the compiled one", E_FAIL};
        written.Copy(compiled, c + kTable, w + kTable, 2);
        written.Copy(compiled, c + kSize, w + kSize, 4);
        written.Copy(compiled, c + kLayout, w + kLayout, 8);
    }
    std::vector<char>& bytes = written.bytes();
    int found = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + i, 4);
        if (v != kWrittenMarker) continue;
        std::memcpy(bytes.data() + i, &kCompiledTrue, 4);
        ++found;
        i += 3;
    }
    if (found != trueMarkers) throw Failure{L"True defaults in the written library", E_FAIL};
    written.Save();
}

// One line per type, member and parameter, as oleaut32 reads them. With `additions` the text shows
// the compiled library as it must be after the additions of this tool.
class Describer {
public:
    explicit Describer(const std::vector<TextDefault>* additions) : additions_(additions) {}

    std::wstring Library(ITypeLib* lib) {
        for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
            Com<ITypeInfo> info;
            Check(lib->GetTypeInfo(i, info.put()), L"read back a type");
            Type(info.p, true);
        }
        return out_.str();
    }

private:
    static std::wstring Text(const VARIANT& v) {
        VARIANT t;
        ::VariantInit(&t);
        std::wstring s = L"vt" + std::to_wstring(v.vt);
        if (SUCCEEDED(::VariantChangeType(&t, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR)))
            s += L"'" + std::wstring(t.bstrVal, ::SysStringLen(t.bstrVal)) + L"'";
        ::VariantClear(&t);
        return s;
    }

    static std::wstring TypeText(ITypeInfo* owner, const TYPEDESC& t) {
        if (t.vt == VT_PTR) return TypeText(owner, *t.lptdesc) + L"*";
        if (t.vt == VT_SAFEARRAY) return L"SAFEARRAY(" + TypeText(owner, *t.lptdesc) + L")";
        if (t.vt == VT_USERDEFINED) {
            Com<ITypeInfo> referred;
            Bstr name;
            if (FAILED(owner->GetRefTypeInfo(t.hreftype, referred.put())) ||
                FAILED(referred->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr)))
                return L"?";
            return name.text();
        }
        return L"vt" + std::to_wstring(t.vt);
    }

    void Type(ITypeInfo* info, bool top) {
        TYPEATTR* a = nullptr;
        Check(info->GetTypeAttr(&a), L"read back a type");
        Bstr name, doc;
        DWORD help = 0;
        info->GetDocumentation(MEMBERID_NIL, name.put(), doc.put(), &help, nullptr);
        wchar_t guid[40] = {};
        ::StringFromGUID2(a->guid, guid, 40);
        out_ << L"type " << name.text() << L" kind " << a->typekind << L" flags " << a->wTypeFlags << L" " << guid << L" v"
             << a->wMajorVerNum << L"." << a->wMinorVerNum << L" align " << a->cbAlignment << L" funcs " << a->cFuncs
             << L" vars " << a->cVars << L" table " << a->cbSizeVft << L" help '" << doc.text() << L"' " << help << L"\n";
        for (UINT i = 0; i < a->cImplTypes; ++i) {
            HREFTYPE ref = 0;
            INT flags = 0;
            Com<ITypeInfo> base;
            Bstr baseName;
            info->GetRefTypeOfImplType(i, &ref);
            info->GetImplTypeFlags(i, &flags);
            if (SUCCEEDED(info->GetRefTypeInfo(ref, base.put())))
                base->GetDocumentation(MEMBERID_NIL, baseName.put(), nullptr, nullptr, nullptr);
            out_ << L"  base " << baseName.text() << L" flags " << flags << L"\n";
        }
        for (UINT i = 0; i < a->cFuncs; ++i) Function(info, name.text(), i);
        for (UINT i = 0; i < a->cVars; ++i) Variable(info, i, a->typekind == TKIND_ENUM);
        const bool dual = a->typekind == TKIND_DISPATCH && (a->wTypeFlags & TYPEFLAG_FDUAL);
        info->ReleaseTypeAttr(a);
        HREFTYPE ref = 0;
        Com<ITypeInfo> vtable;
        if (top && dual && SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
            SUCCEEDED(info->GetRefTypeInfo(ref, vtable.put()))) {
            out_ << L" vtable half:\n";
            Type(vtable.p, false);
        }
    }

    void Function(ITypeInfo* info, const std::wstring& type, UINT index) {
        FUNCDESC* f = nullptr;
        Check(info->GetFuncDesc(index, &f), L"read back member " + std::to_wstring(index) + L" of " + type);
        BSTR names[64] = {};
        UINT named = 0;
        info->GetNames(f->memid, names, 64, &named);
        std::vector<Bstr> owned(named);
        for (UINT n = 0; n < named; ++n) owned[n].b = names[n];
        Bstr doc;
        DWORD help = 0;
        info->GetDocumentation(f->memid, nullptr, doc.put(), &help, nullptr);
        const std::wstring member = named ? owned[0].text() : std::wstring();
        SHORT optional = f->cParamsOpt;
        std::wostringstream params;
        for (SHORT p = 0; p < f->cParams; ++p) {
            const ELEMDESC& e = f->lprgelemdescParam[p];
            const std::wstring parameter = static_cast<UINT>(p + 1) < named ? owned[p + 1].text() : std::wstring(L"-");
            USHORT flags = e.paramdesc.wParamFlags;
            std::wstring value;
            if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex)
                value = Text(e.paramdesc.pparamdescex->varDefaultValue);
            for (const TextDefault& d : additions_ ? *additions_ : std::vector<TextDefault>()) {
                if (d.type != type || d.member != member || d.parameter != parameter || f->invkind != INVOKE_FUNC) continue;
                flags |= PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
                VARIANT v;
                v.vt = VT_BSTR;
                v.bstrVal = ::SysAllocStringLen(d.value.data(), static_cast<UINT>(d.value.size()));
                value = Text(v);
                ::SysFreeString(v.bstrVal);
                SHORT count = 0;
                for (SHORT q = 0; q < f->cParams; ++q)
                    count += (q == p || (f->lprgelemdescParam[q].paramdesc.wParamFlags & PARAMFLAG_FOPT)) ? 1 : 0;
                if (count > optional) optional = count;
            }
            params << L" " << TypeText(info, e.tdesc) << L" " << parameter << L" flags " << flags << (value.empty() ? L"" : L"=")
                   << value << L";";
        }
        out_ << L"  " << member << L" id " << f->memid << L" kind " << f->funckind << L" invoke " << f->invkind << L" call "
             << f->callconv << L" slot " << f->oVft << L" optional " << optional << L" flags " << f->wFuncFlags << L" returns "
             << TypeText(info, f->elemdescFunc.tdesc) << L" help '" << doc.text() << L"' " << help << L" (" << params.str()
             << L" )\n";
        info->ReleaseFuncDesc(f);
    }

    void Variable(ITypeInfo* info, UINT index, bool enumeration) {
        VARDESC* v = nullptr;
        Check(info->GetVarDesc(index, &v), L"read back a value");
        Bstr name, doc;
        info->GetDocumentation(v->memid, name.put(), doc.put(), nullptr, nullptr);
        std::wstring help = doc.text();
        if (additions_ && enumeration && help.empty()) help = name.text();
        out_ << L"  " << name.text() << L" id " << v->memid << L" kind " << v->varkind << L" type "
             << TypeText(info, v->elemdescVar.tdesc) << L" value " << (v->lpvarValue ? Text(*v->lpvarValue) : L"-")
             << L" help '" << help << L"'\n";
        info->ReleaseVarDesc(v);
    }

    const std::vector<TextDefault>* additions_;
    std::wostringstream out_;
};

void Finish(const std::wstring& from, const std::wstring& to, std::vector<TextDefault>& defaults) {
    Com<ITypeLib> source;
    Check(::LoadTypeLibEx(from.c_str(), REGKIND_NONE, source.put()), L"load " + from);
    TLIBATTR* attr = nullptr;
    Check(source->GetLibAttr(&attr), L"library attributes");
    const TLIBATTR lib = *attr;
    source->ReleaseTLibAttr(attr);
    Bstr name, doc, helpFile;
    DWORD help = 0;
    Check(source->GetDocumentation(MEMBERID_NIL, name.put(), doc.put(), &help, helpFile.put()), L"library name");

    ::DeleteFileW(to.c_str());
    Com<ICreateTypeLib2> target;
    Check(::CreateTypeLib2(lib.syskind, to.c_str(), target.put()), L"create " + to);
    Check(target->SetGuid(lib.guid), L"library GUID");
    Check(target->SetLcid(lib.lcid), L"library locale");
    Check(target->SetVersion(lib.wMajorVerNum, lib.wMinorVerNum), L"library version");
    Check(target->SetName(name.b), L"library name");
    if (doc.b) Check(target->SetDocString(doc.b), L"library help text");
    if (helpFile.b) Check(target->SetHelpFileName(helpFile.b), L"library help file");
    if (help) Check(target->SetHelpContext(help), L"library help context");
    if (lib.wLibFlags) Check(target->SetLibFlags(lib.wLibFlags), L"library flags");
    Copier copier(source.p, target.p, lib.syskind, defaults);
    copier.Run();
    for (const TextDefault& d : defaults)
        if (!d.applied) throw Failure{L"no parameter " + d.type + L"." + d.member + L"." + d.parameter, E_INVALIDARG};
    Check(target->SaveAllChanges(), L"save " + to);
    target.put();  // written and closed
    FixWrittenFile(to, from, copier.trueMarkers());

    Com<ITypeLib> finished;
    Check(::LoadTypeLibEx(to.c_str(), REGKIND_NONE, finished.put()), L"load " + to);
    std::wstring expected, made;
    try {
        expected = Describer(&defaults).Library(source.p);
    } catch (Failure& f) {
        f.what = L"compiled library: " + f.what;
        throw;
    }
    try {
        made = Describer(nullptr).Library(finished.p);
    } catch (Failure& f) {
        f.what = L"written library: " + f.what;
        throw;
    }
    if (made != expected) {
        std::wistringstream a(expected), b(made);
        std::wstring la, lb;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) {}
        throw Failure{L"the written library differs from the compiled one:\n  compiled: " + la + L"\n  written:  " + lb,
                      E_FAIL};
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: finish_type_library <compiled.tlb> <finished.tlb> [Type.Member.Parameter=text]...\n");
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 0;
    try {
        std::vector<TextDefault> defaults = ReadDefaults(argc, argv);
        Finish(WindowsPath(argv[1]), WindowsPath(argv[2]), defaults);
    } catch (const Failure& f) {
        std::fwprintf(stderr, L"finish_type_library: %ls failed (0x%08lX)\n", f.what.c_str(), static_cast<unsigned long>(f.hr));
        ::DeleteFileW(WindowsPath(argv[2]).c_str());
        status = 1;
    }
    ::CoUninitialize();
    return status;
}

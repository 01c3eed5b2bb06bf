// COM face of the large-file class: arguments converted and checked, then handed to BigFiles.
#include <new>

#include "wipe/base/big_files.h"
#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/base/number_text.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// Adapts COM calls to BigFiles: each method turns its BSTR, CY and SAFEARRAY arguments into native
// values, calls files_ and converts the outcome back. Methods that write through a plain out
// pointer test it first and return E_POINTER; the rest of the work runs as a lambda inside Call,
// under the routine's own name. The two open methods share Open and the two data methods share
// Transfer, with a flag choosing the direction. Sizes and positions travel as CY, an integer count
// of ten-thousandths, so 4096 arrives as 40960000 and has to be unscaled before use.
class BigFilesObject : public DispatchObject<_cBigFiles> {
public:
    BigFilesObject() : DispatchObject(IID__cBigFiles, CLSID_cBigFiles) {}

    STDMETHODIMP OpenReadOnly(BSTR strFilename, LONG* hFile, VARIANT_BOOL* result) override {
        return Open(strFilename, hFile, result, false);
    }
    STDMETHODIMP OpenReadWrite(BSTR strFilename, LONG* hFile, VARIANT_BOOL* result) override {
        return Open(strFilename, hFile, result, true);
    }
    STDMETHODIMP CalcFileSize(BSTR strFilename, CY* curFilesize, BSTR* strBitsInHex) override {
        if (!curFilesize) return E_POINTER;
        return Call(L"CalcFileSize", [&] {
            int64_t size = WholePart(*curFilesize);
            // The optional text: the caller's text variable, or the default "" of a late-bound call
            // without it (no pointer at all from a careless early-bound caller).
            const std::wstring before = strBitsInHex ? TextOf(*strBitsInHex) : std::wstring();
            // Starts from the caller's text so that the comparison below can tell whether the
            // calculation changed it.
            std::wstring hex = before;
            files_.CalcFileSize(TextOf(strFilename), size, &hex);
            *curFilesize = CurrencyOf(size);
            // The text is stored only when it changed, and after the size, so a failure here
            // leaves the new size already in the caller's variable.
            if (strBitsInHex && hex != before && FAILED(PutText(hex, strBitsInHex, true))) throw std::bad_alloc();
        });
    }
    STDMETHODIMP API_ReadFile(LONG hFile, CY curPosition, SAFEARRAY** abytData, VARIANT_BOOL* result) override {
        return Transfer(hFile, curPosition, abytData, result, false);
    }
    STDMETHODIMP API_WriteFile(LONG hFile, CY curPosition, SAFEARRAY** abytData, VARIANT_BOOL* result) override {
        return Transfer(hFile, curPosition, abytData, result, true);
    }
    STDMETHODIMP API_SetEndOfFile(LONG hFile, CY curPosition) override {
        return Call(L"API_SetEndOfFile", [&] { files_.API_SetEndOfFile(hFile, WholePart(curPosition)); });
    }
    STDMETHODIMP API_CloseFile(LONG* hFile) override {
        if (!hFile) return E_POINTER;
        return Call(L"API_CloseFile", [&] {
            // LONG and int32_t are distinct types, so a local carries the handle; if the close
            // throws, the caller's variable keeps its old value.
            int32_t h = *hFile;
            files_.API_CloseFile(h);
            *hFile = h;
        });
    }
    STDMETHODIMP CreateBigFile(BSTR strFilename, CY curFilesize, VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Call(L"CreateBigFile",
                    [&] { *result = BoolOf(files_.CreateBigFile(TextOf(strFilename), WholePart(curFilesize))); });
    }
    STDMETHODIMP LoadWithNullValues(LONG hFile, CY curFilesize, VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Call(L"LoadWithNullValues",
                    [&] { *result = BoolOf(files_.LoadWithNullValues(hFile, WholePart(curFilesize))); });
    }

private:
    HRESULT Open(BSTR name, LONG* hFile, VARIANT_BOOL* result, bool readWrite) {
        if (!hFile || !result) return E_POINTER;
        return Call(readWrite ? L"OpenReadWrite" : L"OpenReadOnly", [&] {
            int32_t h = *hFile;
            // The handle is copied back even when the open returns false, so callers must go by
            // the result.
            bool ok = readWrite ? files_.OpenReadWrite(TextOf(name), h) : files_.OpenReadOnly(TextOf(name), h);
            *hFile = h;
            *result = BoolOf(ok);
        });
    }
    HRESULT Transfer(LONG hFile, CY position, SAFEARRAY** data, VARIANT_BOOL* result, bool write) {
        if (!result) return E_POINTER;
        return Call(write ? L"API_WriteFile" : L"API_ReadFile", [&] {
            // Built inside the lambda so that an exception from converting the array is raised
            // within Call; data gets no null test here. The span alone tells BigFiles how much to
            // transfer, since no length is passed.
            ByteArrayArg bytes(data);
            bool ok = write ? files_.API_WriteFile(hFile, WholePart(position), bytes.span())
                            : files_.API_ReadFile(hFile, WholePart(position), bytes.span());
            *result = BoolOf(ok);
        });
    }

    BigFiles files_;
};

}  // namespace

// The class is local to this file, so other code can create it only through this function.
HRESULT CreateBigFilesObject(REFIID riid, void** out) { return CreateObject<BigFilesObject>(riid, out); }

}  // namespace wipe

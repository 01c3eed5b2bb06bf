/*
 * Publishes a LibraryError as the thread's COM error object, from which ComCall's callers can read
 * source and description. If that object cannot be made, the error number is still returned.
 */
#include "wipe/com/com_errors.h"

#include <oleauto.h>

#include "runtime/core/com_ptr.h"

namespace wipe {

HRESULT ReportToCaller(const LibraryError& error, REFIID iid) {
    rt::ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(::CreateErrorInfo(create.put()))) {
        create->SetGUID(iid);
        create->SetSource(const_cast<LPOLESTR>(error.source().c_str()));
        create->SetDescription(const_cast<LPOLESTR>(error.description().c_str()));
        auto info = create.As<IErrorInfo>(IID_IErrorInfo);
        if (info) ::SetErrorInfo(0, info.get());
    }
    return error.number();
}

}  // namespace wipe

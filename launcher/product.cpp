/*
 * Holds one shared set of product strings; Product hands it out read-only, with the values below
 * only after SetProductStrings has run.
 */
#include "launcher/product.h"

namespace launcher {
namespace {

ProductStrings& Strings() {
    static ProductStrings strings;
    return strings;
}

}  // namespace

const ProductStrings& Product() { return Strings(); }

void SetProductStrings() {
    ProductStrings& s = Strings();
    s.version = L"6.1";
    s.build = L"200309";
    s.webPage = kProductWebPage;
    s.supportMail = kSupportMail;
}

}  // namespace launcher

// AboutForm: the about box with the product's version, build, web page and support address.
#pragma once
#include "runtime/forms/form.h"

namespace launcher {

class AboutForm : public rt::Form {
public:
    AboutForm();

protected:
    void OnLoad() override;
};

}  // namespace launcher

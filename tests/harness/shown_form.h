// A form shown on the display for a suite of tests that put the real pointer over its controls.
// Such a test names `pointer` (and what else it relies on) in its LOCKS (cmake/SuiteTesting.cmake),
// so it runs on a display and desktop of its own where only it moves the pointer. Showing and
// hiding a window costs seconds under the test display, so one form serves the whole suite.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace harness {

struct ShownFormDesign {
    std::wstring name;
    rt::StoredSettings design;  // the form's own settings: its client size and so on
    std::vector<rt::ControlSpec> controls;
    POINT rest;  // client pixels of the form, away from every control: the pointer's place between tests
};

class ShownForm {
public:
    explicit ShownForm(ShownFormDesign design);
    ~ShownForm();
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    rt::Form& form() { return form_; }
    rt::UserControlHost& Host(const wchar_t* name) { return *form_.Find<rt::UserControlHost>(name); }
    HWND Hwnd(const wchar_t* name) { return Host(name).Hwnd(); }
    // The real pointer over client point (x, y) of the named control, then the move the system
    // reports there. Fails the test when a window of another program lies over that point.
    void Hover(const wchar_t* name, int x, int y);
    // The pointer back at rest and the input waiting for the form handled.
    void Rest();

private:
    rt::Form form_;
    POINT rest_;
};

// A fixture with one shown form per suite: `Suite` derives from ShownFormTest<Suite> and gives
// `static ShownFormDesign Design()`. Each test starts with the pointer at rest.
template <class Suite>
class ShownFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shown_ = std::make_unique<ShownForm>(Suite::Design()); }
    static void TearDownTestSuite() { shown_.reset(); }
    void SetUp() override { shown_->Rest(); }

    static rt::Form& Form() { return shown_->form(); }
    rt::UserControlHost& Host(const wchar_t* name) { return shown_->Host(name); }
    HWND Hwnd(const wchar_t* name) { return shown_->Hwnd(name); }
    void Hover(const wchar_t* name, int x = 50, int y = 15) { shown_->Hover(name, x, y); }

private:
    static inline std::unique_ptr<ShownForm> shown_;
};

}  // namespace harness

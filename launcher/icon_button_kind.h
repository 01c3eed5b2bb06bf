// The control-table kind of the launcher's icon buttons.
// TEMPORARY: until the icon button control is in the tree, a plain command button stands in for
// it (it takes Caption and Click; IconSource and Icon are refused and passed over).
#pragma once
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {

inline constexpr rt::ControlKind kIconButton{L"IconButton", &rt::MakeControl<rt::CommandButton>};

}  // namespace launcher

// Refusal reasons printed by their text in test messages.
#pragma once
#include "imaging/refusal.h"

#include <ostream>

namespace imaging {
inline void PrintTo(Refusal refusal, std::ostream* os) { *os << RefusalText(refusal); }
}  // namespace imaging

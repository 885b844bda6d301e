#pragma once
// The count of calls made through a null handle. In the builds where such a call does not stop
// the program it only reads a default, so a test counts them to see a missing check.

#include <cstdint>

#include "pluginsdk/export.h"

namespace pluginsdk::detail {

PLUGINSDK_API std::uint64_t nullHandleCalls();

}  // namespace pluginsdk::detail

// A text constant of the rooms (std::string_view, UTF-8) as the QString the window shows: the
// program's own conversion.
#pragma once

#include "UserText.h"

namespace oktu::test {

using oktu::Q;

} // namespace oktu::test

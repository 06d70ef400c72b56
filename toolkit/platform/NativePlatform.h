// The platform of the system the module is built for (X11 on Linux, Win32 on
// Windows): each backend library defines it, so the entry point needs no system
// header to install the right one.
#pragma once

#include "toolkit/platform/Platform.h"

namespace sorrel::toolkit {

Platform& nativePlatform();

} // namespace sorrel::toolkit

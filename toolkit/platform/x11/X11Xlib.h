// Xlib for our X11 code: the event-type names that collide with the toolkit's
// own event names become constants.
#pragma once

#include <X11/Xlib.h>

namespace sorrel::toolkit::x11 {

inline constexpr int kXExpose = Expose;
inline constexpr int kXFocusIn = FocusIn;
inline constexpr int kXFocusOut = FocusOut;
#undef Expose
#undef FocusIn
#undef FocusOut

} // namespace sorrel::toolkit::x11

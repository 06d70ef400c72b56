/*
 * Translates Xlib key events and modifier state into the toolkit's virtual-key codes, characters
 * and modifier flags. A fixed table covers the editing and navigation keys; other keys fall back
 * to the text XLookupString produces.
 */
#include "toolkit/platform/x11/X11Keys.h"

#include "toolkit/platform/NativeEvent.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace sorrel::toolkit::x11 {

namespace {

struct NamedKey {
    ::KeySym sym;
    std::uint32_t virtualKey;
    std::uint32_t character; // what the key types, for keys that type one
};

constexpr NamedKey kNamedKeys[] = {
    {XK_BackSpace, kKeyBack, kKeyBack},     {XK_Return, kKeyReturn, kKeyReturn},
    {XK_KP_Enter, kKeyReturn, kKeyReturn},  {XK_Escape, kKeyEscape, kKeyEscape},
    {XK_space, kKeySpace, ' '},                {XK_Left, kKeyLeft, 0},
    {XK_KP_Left, kKeyLeft, 0},                 {XK_Up, kKeyUp, 0},
    {XK_KP_Up, kKeyUp, 0},                     {XK_Right, kKeyRight, 0},
    {XK_KP_Right, kKeyRight, 0},               {XK_Down, kKeyDown, 0},
    {XK_KP_Down, kKeyDown, 0},                 {XK_Delete, kKeyDelete, 0},
    {XK_KP_Delete, kKeyDelete, 0},            {XK_Tab, kKeyTab, 0},
    {XK_ISO_Left_Tab, kKeyTab, 0},
};

} // namespace

Key x11TranslateKey(XKeyEvent& event)
{
    char text[8] = {};
    ::KeySym sym = NoSymbol;
    // XLookupString fills in both the text and the keysym; the table is checked on the keysym
    // first, so Return or Tab never reach the text rules.
    const int length = XLookupString(&event, text, sizeof text, &sym, nullptr);
    for (const NamedKey& named : kNamedKeys) {
        if (named.sym == sym)
            return {named.virtualKey, named.character};
    }
    Key key;
    // Only a single printable ASCII byte counts as a character. A lower-case letter gives an
    // upper-case virtual key: q gives 'Q' with character 'q', and Shift+q gives 'Q' with 'Q'. The
    // upper-case and digit keysyms equal their ASCII codes and are used as they are.
    if (length == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && static_cast<unsigned char>(text[0]) < 0x7F)
        key.character = static_cast<unsigned char>(text[0]);
    if (sym >= XK_a && sym <= XK_z)
        key.virtualKey = static_cast<std::uint32_t>(sym - XK_a + 'A');
    else if ((sym >= XK_A && sym <= XK_Z) || (sym >= XK_0 && sym <= XK_9))
        key.virtualKey = static_cast<std::uint32_t>(sym);
    return key;
}

std::uint32_t x11Modifiers(unsigned state)
{
    // Mod1 counts as Alt; every other mask is dropped.
    return ((state & ShiftMask) != 0 ? kShift : 0u) | ((state & ControlMask) != 0 ? kControl : 0u) |
           ((state & Mod1Mask) != 0 ? kAlt : 0u);
}

} // namespace sorrel::toolkit::x11

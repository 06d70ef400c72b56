/*
 * Translates an X key press into the toolkit's virtual-key code and typed character, and X
 * modifier state into the toolkit's modifier flags. Keys in the named table come first. Otherwise
 * letters and digits get codes, and single printable ASCII text becomes the character.
 */
#include "toolkit/platform/x11/MoxX11Keys.h"

#include "toolkit/platform/MoxNativeEvent.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

struct NamedKey {
    KeySym sym;
    std::uint32_t virtualKey;
    std::uint32_t character; // what the key types, for keys that type one
};

// Keypad variants map to the same codes as the main keys. Backspace, Return and Escape report
// their code as the character too, space types ' ', and arrows and Delete type nothing.
constexpr NamedKey kNamedKeys[] = {
    {XK_BackSpace, kMoxKeyBack, kMoxKeyBack},     {XK_Return, kMoxKeyReturn, kMoxKeyReturn},
    {XK_KP_Enter, kMoxKeyReturn, kMoxKeyReturn},  {XK_Escape, kMoxKeyEscape, kMoxKeyEscape},
    {XK_space, kMoxKeySpace, ' '},                {XK_Left, kMoxKeyLeft, 0},
    {XK_KP_Left, kMoxKeyLeft, 0},                 {XK_Up, kMoxKeyUp, 0},
    {XK_KP_Up, kMoxKeyUp, 0},                     {XK_Right, kMoxKeyRight, 0},
    {XK_KP_Right, kMoxKeyRight, 0},               {XK_Down, kMoxKeyDown, 0},
    {XK_KP_Down, kMoxKeyDown, 0},                 {XK_Delete, kMoxKeyDelete, 0},
    {XK_KP_Delete, kMoxKeyDelete, 0},
};

} // namespace

MoxX11Key MoxX11TranslateKey(XKeyEvent& event)
{
    char text[8] = {};
    KeySym sym = NoSymbol;
    const int length = XLookupString(&event, text, sizeof text, &sym, nullptr);
    for (const NamedKey& named : kNamedKeys) {
        if (named.sym == sym)
            return {named.virtualKey, named.character};
    }
    MoxX11Key key;
    // Multi-byte or control text leaves character at 0.
    if (length == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && static_cast<unsigned char>(text[0]) < 0x7F)
        key.character = static_cast<unsigned char>(text[0]);
    // Both cases of a letter give the upper-case code, so XK_a becomes 'A'. Capitals and digits
    // use their keysym, which equals their ASCII code. Any other key keeps virtualKey 0.
    if (sym >= XK_a && sym <= XK_z)
        key.virtualKey = static_cast<std::uint32_t>(sym - XK_a + 'A');
    else if ((sym >= XK_A && sym <= XK_Z) || (sym >= XK_0 && sym <= XK_9))
        key.virtualKey = static_cast<std::uint32_t>(sym);
    return key;
}

std::uint32_t MoxX11Modifiers(unsigned state)
{
    // Reports only Shift, Control and Mod1 (as Alt); all other modifier bits are ignored.
    return ((state & ShiftMask) != 0 ? kMoxShift : 0u) | ((state & ControlMask) != 0 ? kMoxControl : 0u) |
           ((state & Mod1Mask) != 0 ? kMoxAlt : 0u);
}

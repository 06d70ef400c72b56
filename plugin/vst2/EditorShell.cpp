/*
 * Turns the host's editor calls into calls on a HostedWindow. getRect reports the window's editor
 * rectangle in device pixels at the window's chosen scale, and open and close attach and detach
 * the window. Host key events become toolkit key events only while a text field is being edited.
 * hostRect_ is rewritten on each getRect and handed out by address.
 */
#include "plugin/vst2/EditorShell.h"

#include "toolkit/core/HostedWindow.h"

#include <cstdint>

namespace sorrel::vst2 {

namespace {

// The host's virtual-key numbers for the keys the toolkit handles by name.
struct ForwardedKey {
    VstIntPtr hostKey;
    std::uint32_t virtualKey;
    std::uint32_t character;
};

// Host codes 4 and 19 both give Return; the arrow and delete keys carry no typed character.
constexpr ForwardedKey kForwardedKeys[] = {
    {1, toolkit::kKeyBack, toolkit::kKeyBack},     {4, toolkit::kKeyReturn, toolkit::kKeyReturn},
    {19, toolkit::kKeyReturn, toolkit::kKeyReturn}, {6, toolkit::kKeyEscape, toolkit::kKeyEscape},
    {7, toolkit::kKeySpace, ' '},                   {11, toolkit::kKeyLeft, 0},
    {12, toolkit::kKeyUp, 0},                       {13, toolkit::kKeyRight, 0},
    {14, toolkit::kKeyDown, 0},                     {22, toolkit::kKeyDelete, 0},
};

} // namespace

bool EditorShell::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    const toolkit::Scale scale = window_.chooseScale();
    const toolkit::Rect& editorRect = window_.editorRect();
    // The window's device size: its far edges round up.
    hostRect_.top = static_cast<std::int16_t>(scale.toDevice(editorRect.top));
    hostRect_.left = static_cast<std::int16_t>(scale.toDevice(editorRect.left));
    // The far edges are the top or left plus the device size of the height or width, so the size
    // is rounded on its own; every value is cut to 16 bits.
    hostRect_.bottom = static_cast<std::int16_t>(hostRect_.top + scale.deviceSize(editorRect.height()));
    hostRect_.right = static_cast<std::int16_t>(hostRect_.left + scale.deviceSize(editorRect.width()));
    *rect = &hostRect_;
    return true;
}

bool EditorShell::open(void* parentWindow) { return window_.attach(reinterpret_cast<toolkit::NativeHandle>(parentWindow)); }

void EditorShell::close() { window_.detach(); }

bool EditorShell::onKeyDown(VstInt32 character, VstIntPtr virtualKey, float)
{
    return forwardKey(character, virtualKey, toolkit::EventKind::KeyDown);
}

bool EditorShell::onKeyUp(VstInt32 character, VstIntPtr virtualKey, float)
{
    return forwardKey(character, virtualKey, toolkit::EventKind::KeyUp);
}

bool EditorShell::forwardKey(VstInt32 character, VstIntPtr virtualKey, toolkit::EventKind kind)
{
    // Returning false leaves the key to the host when no text field is editing.
    if (!window_.isAttached() || !window_.isTextEditing())
        return false;
    toolkit::NativeEvent key;
    key.kind = kind;
    std::uint32_t typed = 0;
    // There is no break, so a later matching entry would win, though each host code appears once
    // in the table.
    for (const ForwardedKey& forwarded : kForwardedKeys) {
        if (forwarded.hostKey == virtualKey) {
            key.key = forwarded.virtualKey;
            typed = forwarded.character;
        }
    }
    // Only when no table entry set a key: printable ASCII keeps the character as typed and uses
    // its uppercase form as the key, so 'q' gives key 'Q' and typed 'q'.
    if (key.key == 0 && character >= 0x20 && character < 0x7F) {
        typed = static_cast<std::uint32_t>(character);
        key.key = character >= 'a' && character <= 'z' ? typed - 'a' + 'A' : typed;
    }
    window_.forwardKey(key, typed);
    // Reports the key as handled whenever a field is editing, even if nothing in the key was
    // recognised.
    return true;
}

bool EditorShell::setKnobMode(VstInt32 mode)
{
    window_.knobModes().setHostMode(mode);
    // The mode is passed on, but the call always answers false, so the host gets 0.
    return false;
}

} // namespace sorrel::vst2

/*
 * Runs a small modal message box that the toolkit draws itself: wrapped text, an optional round
 * icon with a mark, and one or two buttons chosen from the button set. run sizes the window from
 * the longest line and the button row, then places the buttons. It returns the answer of the
 * button released on, or the caller's cancelled value when the box is dismissed otherwise or
 * cannot be shown. Presses and releases are matched through pressed_, so a button answers only
 * when pressed and released on it.
 */
#include "toolkit/platform/x11/MoxX11MessageBox.h"

#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxNativeEvent.h"
#include "toolkit/platform/x11/MoxX11Window.h"

#include <algorithm>

namespace {

constexpr int kPadding = 12;
constexpr int kLineHeight = 13;
constexpr int kIconSize = 20;
// Both arrays are indexed by icon_ directly, so icon values must stay within their four entries.
constexpr std::uint32_t kIconColours[] = {0, 0xFF3C78D8, 0xFFE0A020, 0xFFD03030};
constexpr const char* kIconMarks[] = {"", "i", "!", "x"};

// Lines of at most width characters, broken at spaces where possible and at every newline.
std::vector<std::string> wrap(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (line.size() > width) {
            std::size_t cut = line.rfind(' ', width);
            if (cut == std::string::npos || cut == 0)
                cut = width;
            lines.push_back(line.substr(0, cut));
            line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

CMoxX11MessageBox::CMoxX11MessageBox(CMoxX11Connection& connection, CMoxX11Window* owner, const std::string& text,
                                     const std::string& caption, CMoxPlatform::MessageButtons buttons,
                                     CMoxPlatform::MessageIcon icon)
    : CMoxX11Overlay(connection, owner != nullptr ? owner->GetScale() : 1), owner_(owner), caption_(caption),
      lines_(wrap(text, kLineChars)), icon_(icon)
{
    // Two-button sets get their pair of buttons, and any other value gets a lone OK. Button places
    // stay empty until run fills them.
    switch (buttons) {
    case CMoxPlatform::kOkCancel:
        buttons_ = {{"OK", CMoxPlatform::kAnswerOk, {}}, {"Cancel", CMoxPlatform::kAnswerCancel, {}}};
        break;
    case CMoxPlatform::kYesNo:
        buttons_ = {{"Yes", CMoxPlatform::kAnswerYes, {}}, {"No", CMoxPlatform::kAnswerNo, {}}};
        break;
    default:
        buttons_ = {{"OK", CMoxPlatform::kAnswerOk, {}}};
        break;
    }
}

CMoxPlatform::MessageAnswer CMoxX11MessageBox::run(CMoxPlatform::MessageAnswer cancelled)
{
    // The caption counts toward the longest line.
    std::size_t longest = caption_.size();
    for (const std::string& line : lines_)
        longest = std::max(longest, line.size());
    const int textLeft = kPadding + (icon_ != CMoxPlatform::kNoIcon ? kIconSize + kPadding : 0);
    const int buttonsWidth = static_cast<int>(buttons_.size()) * (kButtonWidth + kPadding) - kPadding;
    // Width is the wider of the text column (after the icon column, if there is one) and the
    // button row, plus right padding. Height stacks the caption strip, a 6-pixel gap, the taller
    // of the text and the icon, padding, the buttons and padding.
    const int width = std::max(textLeft + static_cast<int>(longest) * kGlyphWidth, buttonsWidth) + kPadding;
    const int textTop = kPadding + kLineHeight + 6;
    const int buttonsTop = textTop + std::max(static_cast<int>(lines_.size()) * kLineHeight, kIconSize) + kPadding;
    const int height = buttonsTop + kButtonHeight + kPadding;
    // The buttons are centred as a group; a single button starts at (width - kButtonWidth)/2.
    int left = (width - buttonsWidth) / 2;
    for (Button& button : buttons_) {
        button.place = CMoxRect::FromSize(left, buttonsTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kPadding;
    }
    const CMoxRect place = CentredOver(owner_, width, height);
    // Preset to the cancelled value so that a box closed without a button release returns it.
    answer_ = cancelled;
    return RunModal(place, false) ? answer_ : cancelled;
}

void CMoxX11MessageBox::OnNativeEvent(const MoxNativeEvent& event)
{
    // Gives the index of the button under the pointer, or -1.
    const auto hit = [&] {
        const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                        [&](const Button& b) { return b.place.Contains(event.x, event.y); });
        return found != buttons_.end() ? static_cast<int>(found - buttons_.begin()) : -1;
    };
    switch (event.kind) {
    case MoxEventKind::Expose:
        Repaint();
        break;
    case MoxEventKind::ButtonDown:
    case MoxEventKind::ButtonDoubleClick:
        if (event.button == MoxButton::Left) {
            // A press over no button stores -1, so nothing is armed.
            pressed_ = hit();
            Repaint();
        }
        break;
    case MoxEventKind::ButtonUp:
        // Only a left release over the button that was pressed answers. Any other release just
        // disarms.
        if (event.button == MoxButton::Left && pressed_ >= 0 && pressed_ == hit()) {
            answer_ = buttons_[static_cast<std::size_t>(pressed_)].answer;
            finish();
        }
        pressed_ = -1;
        Repaint();
        break;
    default:
        break;
    }
}

void CMoxX11MessageBox::Paint(CMoxOffscreenContext& context)
{
    // Uses the placed window's size, which run computed. textTop repeats run's formula so the
    // lines land in the space reserved for them.
    const int width = Place().Width();
    const int height = Place().Height();
    context.SetFillColor(0xFF2A2A30);
    context.FillRect(0, 0, width, height);
    context.SetFillColor(0xFF3A3A44);
    context.FillRect(0, 0, width, kPadding + kLineHeight);
    context.SetPenColor(0xFF707078);
    context.FrameRect(0, 0, width - 1, height - 1);
    DrawLabel(context, kPadding, (kPadding + kLineHeight - kGlyphHeight) / 2 + 1, caption_);
    const int textTop = kPadding + kLineHeight + 6;
    int textLeft = kPadding;
    if (icon_ != CMoxPlatform::kNoIcon) {
        // The icon is a full circle in the icon's colour with its mark centred on it.
        context.SetFillColor(kIconColours[icon_]);
        context.FillPie(kPadding, textTop, kIconSize, kIconSize, 0.0f, 360.0f);
        DrawLabel(context, kPadding + (kIconSize - kGlyphWidth) / 2, textTop + (kIconSize - kGlyphHeight) / 2,
                  kIconMarks[icon_]);
        textLeft += kIconSize + kPadding;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i)
        DrawLabel(context, textLeft, textTop + static_cast<int>(i) * kLineHeight, lines_[i]);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& button = buttons_[i];
        // The armed button is drawn darker until release.
        context.SetFillColor(static_cast<int>(i) == pressed_ ? 0xFF303850 : 0xFF4A5060);
        context.FillRect(button.place);
        context.SetPenColor(0xFF9098A8);
        context.FrameRect(button.place.left, button.place.top, button.place.Width() - 1, button.place.Height() - 1);
        const std::string_view label = button.label;
        DrawLabel(context, button.place.left + (kButtonWidth - static_cast<int>(label.size()) * kGlyphWidth) / 2,
                  button.place.top + (kButtonHeight - kGlyphHeight) / 2, label);
    }
}

/*
 * Builds and runs a modal message box that the toolkit draws itself. The constructor wraps the
 * text into lines of at most kLineChars characters and picks the button set. run() sizes the
 * window from the longest line (caption included), the icon and the button row, centres the
 * buttons and shows the overlay modally. onNativeEvent keeps the pressed button's index from press
 * to release and sets answer_ before finish(). paint draws the caption bar, the icon disc with its
 * mark, the text lines and the buttons, shading the pressed one.
 */
#include "toolkit/platform/x11/MessageBox.h"

#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/x11/NativeWindow.h"

#include <algorithm>

namespace sorrel::toolkit::x11 {

namespace {

constexpr int kPadding = 12;
constexpr int kLineHeight = 13;
constexpr int kIconSize = 20;
// paint indexes both tables by the icon value, and only when the icon is not kNoIcon.
constexpr std::uint32_t kIconColours[] = {0, 0xFF3C78D8, 0xFFE0A020, 0xFFD03030};
constexpr const char* kIconMarks[] = {"", "i", "!", "x"};

// Lines of at most width characters, broken at spaces where possible and at every newline.
std::vector<std::string> wrap(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= rather than < means text ending in a newline gives a final empty line, and empty
    // text gives one empty line. For "a\n" the lines are "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (line.size() > width) {
            // Finds the last space at or before index width. With width 5, "hello world" cuts at
            // 5, pushes "hello" and keeps "world". With no space, or a space only at index 0
            // (which would push an empty line), the line is cut hard at width.
            std::size_t cut = line.rfind(' ', width);
            if (cut == std::string::npos || cut == 0)
                cut = width;
            lines.push_back(line.substr(0, cut));
            // The space at the cut is dropped so the next line does not start with it. line[cut]
            // is in range because the line is longer than width.
            line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

MessageBox::MessageBox(Connection& connection, NativeWindow* owner, const std::string& text,
                                     const std::string& caption, toolkit::Platform::MessageButtons buttons,
                                     toolkit::Platform::MessageIcon icon)
    : Overlay(connection, owner != nullptr ? owner->getScale() : Scale(1)), owner_(owner), caption_(caption),
      lines_(wrap(text, kLineChars)), icon_(icon)
{
    // Any other button value falls to the default, a single OK.
    switch (buttons) {
    case toolkit::Platform::kOkCancel:
        buttons_ = {{"OK", toolkit::Platform::kAnswerOk, {}}, {"Cancel", toolkit::Platform::kAnswerCancel, {}}};
        break;
    case toolkit::Platform::kYesNo:
        buttons_ = {{"Yes", toolkit::Platform::kAnswerYes, {}}, {"No", toolkit::Platform::kAnswerNo, {}}};
        break;
    default:
        buttons_ = {{"OK", toolkit::Platform::kAnswerOk, {}}};
        break;
    }
}

toolkit::Platform::MessageAnswer MessageBox::run(toolkit::Platform::MessageAnswer cancelled)
{
    // The caption counts because it is drawn across the same width in the title bar.
    std::size_t longest = caption_.size();
    for (const std::string& line : lines_)
        longest = std::max(longest, line.size());
    const int textLeft = kPadding + (icon_ != toolkit::Platform::kNoIcon ? kIconSize + kPadding : 0);
    // Two buttons give 2 * (60 + 12) - 12 = 132, with no padding after the last one.
    const int buttonsWidth = static_cast<int>(buttons_.size()) * (kButtonWidth + kPadding) - kPadding;
    const int width = std::max(textLeft + static_cast<int>(longest) * kGlyphWidth, buttonsWidth) + kPadding;
    // Sits below the caption bar, which paint fills to kPadding + kLineHeight: 12 + 13 + 6 = 31.
    const int textTop = kPadding + kLineHeight + 6;
    // The text area is at least as tall as the icon. One line gives max(13, 20) = 20, so
    // buttonsTop = 31 + 20 + 12 = 63 and height = 63 + 17 + 12 = 92.
    const int buttonsTop = textTop + std::max(static_cast<int>(lines_.size()) * kLineHeight, kIconSize) + kPadding;
    const int height = buttonsTop + kButtonHeight + kPadding;
    int left = (width - buttonsWidth) / 2;
    for (Button& button : buttons_) {
        button.place = Rect::fromSize(left, buttonsTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kPadding;
    }
    const Rect place = centredOver(owner_, width, height);
    // answer_ starts as the cancelling answer, so closing the box without pressing a button
    // returns it. cancelled_ keeps that answer for Escape.
    answer_ = cancelled_ = cancelled;
    return runModal(place, false, true) ? answer_ : cancelled;
}

void MessageBox::onNativeEvent(const NativeEvent& event)
{
    // Returns the index of the button under the pointer, or -1 if there is none.
    const auto hit = [&] {
        const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                        [&](const Button& b) { return b.place.contains(event.x, event.y); });
        return found != buttons_.end() ? static_cast<int>(found - buttons_.begin()) : -1;
    };
    switch (event.kind) {
    case EventKind::Expose:
        repaint();
        break;
    case EventKind::ButtonDown:
    // A double click counts as a press, so a quick second click still presses the button.
    case EventKind::ButtonDoubleClick:
        if (event.button == MouseButton::Left) {
            pressed_ = hit();
            repaint();
        }
        break;
    case EventKind::ButtonUp:
        // A button answers only if the release lands on the same button that was pressed.
        // Releasing elsewhere drops the press.
        if (event.button == MouseButton::Left && pressed_ >= 0 && pressed_ == hit()) {
            answer_ = buttons_[static_cast<std::size_t>(pressed_)].answer;
            finish();
        }
        pressed_ = -1;
        repaint();
        break;
    case EventKind::KeyDown:
        if (event.key == kKeyReturn || event.key == kKeyEscape) {
            // Return takes the first button's answer (OK or Yes). Escape takes the answer passed
            // to run.
            answer_ = event.key == kKeyReturn ? buttons_.front().answer : cancelled_;
            finish();
        }
        break;
    default:
        break;
    }
}

void MessageBox::paint(OffscreenContext& context)
{
    const int width = place().width();
    const int height = place().height();
    context.setFillColor(0xFF2A2A30);
    context.fillRect(0, 0, width, height);
    context.setFillColor(0xFF3A3A44);
    context.fillRect(0, 0, width, kPadding + kLineHeight);
    context.setPenColor(0xFF707078);
    context.frameRect(0, 0, width - 1, height - 1);
    drawLabel(context, kPadding, (kPadding + kLineHeight - kGlyphHeight) / 2 + 1, caption_);
    const int textTop = kPadding + kLineHeight + 6;
    int textLeft = kPadding;
    if (icon_ != toolkit::Platform::kNoIcon) {
        context.setFillColor(kIconColours[icon_]);
        context.fillPie(kPadding, textTop, kIconSize, kIconSize, 0.0f, 360.0f);
        drawLabel(context, kPadding + (kIconSize - kGlyphWidth) / 2, textTop + (kIconSize - kGlyphHeight) / 2,
                  kIconMarks[icon_]);
        textLeft += kIconSize + kPadding;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i)
        drawLabel(context, textLeft, textTop + static_cast<int>(i) * kLineHeight, lines_[i]);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& button = buttons_[i];
        // The pressed button gets the darker fill.
        context.setFillColor(static_cast<int>(i) == pressed_ ? 0xFF303850 : 0xFF4A5060);
        context.fillRect(button.place);
        context.setPenColor(0xFF9098A8);
        context.frameRect(button.place.left, button.place.top, button.place.width() - 1, button.place.height() - 1);
        const std::string_view label = button.label;
        drawLabel(context, button.place.left + (kButtonWidth - static_cast<int>(label.size()) * kGlyphWidth) / 2,
                  button.place.top + (kButtonHeight - kGlyphHeight) / 2, label);
    }
}

} // namespace sorrel::toolkit::x11

/*
 * Draws the about box and answers its mouse. The background pass clears the layer, covers it with
 * the shade colour, places the about picture in its box and writes the version lines right-aligned
 * in the bitmap font; the lines come from the port through installerText and pluginText. A left
 * click or double click asks the editor's views to close the box, right clicks are taken and
 * ignored, and mouse moves set the arrow cursor.
 */
#include "editor/frame/AboutBox.h"

#include "toolkit/core/MouseRouter.h"
#include "editor/frame/Frame.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "editor/layout/FrameLayout.h"

#include <cstdio>

namespace sorrel::editor {

namespace A = sorrel::layout::about;

namespace {

// Caps only the installer line; the plug-in line is not cut.
constexpr std::size_t kLineLimit = 127;

// "a.b.c" from the three upper bytes of a version word.
std::string versionText(std::uint32_t version)
{
    char text[32] = {};
    // The lowest byte is ignored: 0x01020304 gives "1.2.3".
    std::snprintf(text, sizeof text, "%u.%u.%u", version >> 24, (version >> 16) & 0xFFu, (version >> 8) & 0xFFu);
    return text;
}

} // namespace

std::string AboutBox::installerText() const
{
    return (port().installerName() + " Ver. " + versionText(port().installerVersion())).substr(0, kLineLimit);
}

std::string AboutBox::pluginText() const
{
    return port().effectName() + " Ver. " + versionText(port().vendorVersion());
}

void AboutBox::drawBackground()
{
    sorrel::toolkit::OffscreenContext* context = getOffscreen();
    if (context == nullptr)
        return;
    context->clearRect(0, 0, kWidth, kHeight);
    context->setFillColor(A::kShade);
    context->fillRect(0, 0, kWidth, kHeight);
    if (const sorrel::toolkit::Bitmap* picture = imageAt(A::kImage))
        context->drawBitmap(A::kBox.x, A::kBox.y, A::kBox.width, A::kBox.height, *picture, 0, 0);
    if (const sorrel::toolkit::Bitmap* font = imageAt(A::kFont)) {
        // Indexed by the entries of kLineTops; the third entry is an empty line.
        const std::string lines[] = {installerText(), pluginText(), std::string()};
        for (std::size_t line = 0; line < A::kLineTops.size(); ++line) {
            const int length = static_cast<int>(lines[line].size());
            // Right alignment: a 20-character line with 7-pixel glyphs starts 140 pixels left of
            // kTextRight.
            context->drawText(A::kTextRight - A::kGlyphWidth * length, A::kLineTops[line], lines[line].c_str(), length,
                              *font, A::kGlyphWidth, 0);
        }
    }
    redrawLayer(toolkit::Paint::Later);
}

// Returning true keeps the click from reaching anything beneath the box.
bool AboutBox::onLButtonDown(sorrel::toolkit::MouseRouter*, int, int, sorrel::toolkit::Modifiers)
{
    editor_->views().closeAbout();
    return true;
}

bool AboutBox::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    return true;
}

} // namespace sorrel::editor

/*
 * Builds preview canvases by painting a panel picture at window size and then copying one chosen
 * frame of each control's picture onto its layout rectangle. Control pictures are frame strips
 * stacked vertically, and the draw helpers pick frames for a fixed default state; the footer is
 * drawn last, over the bottom of the window. contactSheet instead lays every picture out in a
 * grid, sampling up to six frames of each.
 */
#include "tools/images/Preview.h"

#include "tools/images/Palette.h"
#include "editor/layout/EditPanelLayout.h"
#include "editor/layout/FrameLayout.h"
#include "editor/layout/GlobalPanelLayout.h"
#include "editor/layout/KeyboardLayout.h"
#include "editor/layout/MainPanelLayout.h"

#include <algorithm>
#include <string>

using namespace sorrel::layout;

namespace {

void drawFrame(Canvas& canvas, const ImageSet& images, int image, const Rect& at, int frame)
{
    // Frame n is the band starting n × frameHeight down the picture, copied to the top-left corner
    // of at; the size in at is not used.
    const ImageFormat& f = kImageFormats[std::size_t(image)];
    canvas.paint(images.image(image), {0, frame * f.frameHeight, f.frameWidth, f.frameHeight}, at.x, at.y);
}

void drawText(Canvas& canvas, const ImageSet& images, int font, int x, int y, const std::string& text)
{
    // Glyphs are 6 × 9 cells advancing 6 pixels, and the frame is the character code's low seven
    // bits, so 'A' (65) draws frame 65.
    for (std::size_t i = 0; i < text.size(); ++i)
        drawFrame(canvas, images, font, {x + int(i) * 6, y, 6, 9}, static_cast<unsigned char>(text[i]) & 0x7F);
}

int middleFrame(int frames)
{
    // The centre frame, rounded down for an even count: 5 frames give 2, 4 give 1, 1 gives 0.
    return (frames - 1) / 2;
}

// Keys held in the preview (a C major chord) are drawn slice by slice from the state row
// that their bits select, as the keyboard control does.
void drawKeyboard(Canvas& canvas, const ImageSet& images)
{
    namespace kb = keyboard;
    const auto& keys = kb::keys();
    const int held[] = {24, 28, 31};
    // Each slice's state is the OR of the state bits of the held keys that cover it; a slice
    // covered by none stays in row 0.
    for (int s = 0; s < kb::kSlices; ++s) {
        int state = 0;
        for (int k : held)
            if (keys[k].firstSlice == s || keys[k].secondSlice == s)
                state |= keys[k].stateBit;
        const auto& slice = kb::kSliceEdges[std::size_t(s)];
        const Rect& place = mainpanel::kKeyboard.rect;
        // Copies only this slice's column from the chosen state row to the same column of the
        // keyboard's place.
        canvas.paint(images.image(kImgKeyboard), {slice.left, state * kb::kHeight, slice.right - slice.left, kb::kHeight},
                     place.x + slice.left, place.y);
    }
}

void drawMain(Canvas& canvas, const ImageSet& images)
{
    using namespace mainpanel;
    for (const auto& k : kKnobs)
        drawFrame(canvas, images, k.image, k.rect, middleFrame(kKnobStyle.frames));
    // The first wheel sits at its middle frame and the second at frame 0.
    drawFrame(canvas, images, kWheels[0].image, kWheels[0].rect, kWheelFrames / 2);
    drawFrame(canvas, images, kWheels[1].image, kWheels[1].rect, 0);
    for (const auto& s : kSelectKnobs)
        drawFrame(canvas, images, s.image, s.rect, middleFrame(s.positions));
    for (const auto& s : kSlideSwitches)
        drawFrame(canvas, images, s.image, s.rect, s.positions - 1);
    for (const auto& s : kSwitches) {
        // Lit switches show frame 2 and the others frame 0; lit here are bank 0, program 0 and key
        // assign mode 2.
        const bool lit = (s.action == SwitchAction::SelectBank && s.argument == 0) ||
                         (s.action == SwitchAction::SelectProgram && s.argument == 0) ||
                         (s.action == SwitchAction::SetKeyAssign && s.argument == 2);
        drawFrame(canvas, images, s.image, s.rect, lit ? 2 : 0);
    }
    drawFrame(canvas, images, kLeds[0].image, kLeds[0].rect, 1);
    drawFrame(canvas, images, kLeds[1].image, kLeds[1].rect, 7);
    drawKeyboard(canvas, images);
}

void drawEdit(Canvas& canvas, const ImageSet& images)
{
    using namespace editpanel;
    for (const auto& k : kKnobs)
        drawFrame(canvas, images, k.image, k.rect, middleFrame(kKnobStyle.frames));
    for (const auto& s : kSelectKnobs)
        drawFrame(canvas, images, s.image, s.rect, middleFrame(s.positions));
    for (const auto& s : kSlideSwitches)
        drawFrame(canvas, images, s.image, s.rect, s.positions - 1);
    for (const auto& s : kSwitches) {
        const bool lit = s.parameter == 13 || (s.action == SwitchAction::SetKeyAssign && s.argument == 2);
        drawFrame(canvas, images, s.image, s.rect, lit ? 2 : 0);
    }
    drawFrame(canvas, images, kLeds[0].image, kLeds[0].rect, 3);
    drawFrame(canvas, images, kLeds[1].image, kLeds[1].rect, 5);
    const char* texts[] = {"1/4  ", "1/16 ", "KBD Track", "Pressure", "  1 ", "  6 "};
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        drawText(canvas, images, kImgCmnLcdCharBlack, kTextFields[i].rect.x, kTextFields[i].rect.y, texts[i]);
}

void drawGlobal(Canvas& canvas, const ImageSet& images)
{
    using namespace globalpanel;
    for (std::size_t i = 0; i < kSlideSwitches.size(); ++i)
        drawFrame(canvas, images, kSlideSwitchImage, kSlideSwitches[i].rect, i < 4 ? int(i) / 2 : 1);
    const char* texts[] = {"Modulation", "Breath", "Ctrl 16", "Ctrl 17", "A4=", " 440.00", "Hz", "Equal Temp", "C "};
    // The first nine fields use the active font; the remaining ones show "+00" in the inactive
    // font.
    for (std::size_t i = 0; i < 9; ++i)
        drawText(canvas, images, kActiveFont, kTextFields[i].rect.x, kTextFields[i].rect.y, texts[i]);
    for (std::size_t i = 9; i < kTextFields.size(); ++i)
        drawText(canvas, images, kInactiveFont, kTextFields[i].rect.x, kTextFields[i].rect.y, "+00");
}

void drawFooter(Canvas& canvas, const ImageSet& images, View view)
{
    const int top = kFooterLayer.y;
    // The footer picture, its buttons and its fields are all placed relative to the top of
    // kFooterLayer.
    canvas.paint(images.image(kImgCmnFooter), {0, 0, kFooterLayer.width, kFooterLayer.height}, 0, top);
    for (std::size_t i = 0; i < footer::kButtons.size(); ++i) {
        const auto& b = footer::kButtons[i];
        // The button whose index equals the view's enumerator value is lit: Main 0, Edit 1, Global
        // 2.
        const bool lit = int(i) == int(view);
        drawFrame(canvas, images, b.image, {b.rect.x, top + b.rect.y, b.rect.width, b.rect.height}, lit ? 2 : 0);
    }
    const auto& number = footer::kFields[0].rect;
    const auto& name = footer::kFields[1].rect;
    drawText(canvas, images, footer::kFont, number.x, top + number.y, "000:");
    drawText(canvas, images, footer::kFont, name.x, top + name.y, "Brass Ensemble");
}

} // namespace

std::unique_ptr<Canvas> previewPanel(const ImageSet& images, View view)
{
    auto canvas = std::make_unique<Canvas>(kWindow.width, kWindow.height, images.scale());
    const int panel = view == View::Main ? kImgPanelMain : view == View::Edit ? kImgPanelEdit : kImgPanelGlobal;
    canvas->paint(images.image(panel), kWindow, 0, 0);
    if (view == View::Main)
        drawMain(*canvas, images);
    else if (view == View::Edit)
        drawEdit(*canvas, images);
    else
        drawGlobal(*canvas, images);
    drawFooter(*canvas, images, view);
    return canvas;
}

std::unique_ptr<Canvas> contactSheet(const ImageSet& images, const Lettering& lettering)
{
    constexpr int kColumns = 3;
    constexpr int kCellWidth = 420;
    constexpr int kCellHeight = 74;
    constexpr int kShownFrames = 6;
    // Rows round up, so e.g. 10 pictures in 3 columns need 4 rows.
    const int rows = (kImageCount + kColumns - 1) / kColumns;
    auto sheet = std::make_unique<Canvas>(kColumns * kCellWidth, rows * kCellHeight, 1);
    cairo_t* cr = sheet->cr();
    setColour(cr, rgb(0x1c1c1e));
    cairo_paint(cr);
    for (int i = 0; i < kImageCount; ++i) {
        const int x = (i % kColumns) * kCellWidth;
        const int y = (i / kColumns) * kCellHeight;
        setColour(cr, palette::kPrint);
        lettering.draw(cr, {Face::CondensedBold, 9}, x + 8, y + 8,
                       std::to_string(i) + " " + kImageNames[std::size_t(i)], Align::Left);
        const ImageFormat& f = kImageFormats[std::size_t(i)];
        const int shown = std::min(f.frames, kShownFrames);
        // The scale only shrinks: at most 1, a frame no taller than 54 pixels, and the shown
        // frames with their 4-pixel gaps within the cell width less 16; e.g. a 108-pixel frame
        // gives 0.5.
        const double fit = std::min({1.0, 54.0 / f.frameHeight, (kCellWidth - 16.0) / (shown * (f.frameWidth + 4))});
        cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width(), f.height());
        const auto rgba = images.image(i).rgba();
        // Rebuild a premultiplied scale-1 surface from the picture's pixels.
        auto* words = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source));
        // Stride counted in 32-bit words rather than bytes.
        const int stride = cairo_image_surface_get_stride(source) / 4;
        const Canvas& picture = images.image(i);
        for (int py = 0; py < f.height(); ++py)
            for (int px = 0; px < f.width(); ++px) {
                // Each logical pixel reads the device pixel that deviceX and deviceY give for it
                // in the picture's buffer.
                const std::uint8_t* p =
                    &rgba[(std::size_t(picture.deviceY(py)) * picture.deviceWidth() + picture.deviceX(px)) * 4];
                const unsigned a = p[3];
                // Cairo's ARGB32 holds premultiplied colour, so each channel is scaled by alpha:
                // red 200 at alpha 128 becomes 100.
                words[std::size_t(py) * stride + px] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 |
                                                        (p[2] * a / 255);
            }
        // Tells cairo its data was written directly, before the surface is used as a source.
        cairo_surface_mark_dirty(source);
        for (int k = 0; k < shown; ++k) {
            // Spreads the shown frames evenly from first to last: 31 frames shown as 6 gives 0, 6,
            // 12, 18, 24, 30.
            const int frame = shown == 1 ? 0 : k * (f.frames - 1) / (shown - 1);
            cairo_save(cr);
            cairo_translate(cr, x + 8 + k * (f.frameWidth + 4) * fit, y + 16);
            cairo_scale(cr, fit, fit);
            cairo_rectangle(cr, 0, 0, f.frameWidth, f.frameHeight);
            cairo_clip(cr);
            // Shifting the source up by frame × frameHeight puts the chosen frame inside the clip
            // rectangle.
            cairo_set_source_surface(cr, source, 0, -frame * f.frameHeight);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(source);
    }
    return sheet;
}

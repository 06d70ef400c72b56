/*
 * Renders every picture of the editor's image table into canvases. recipes lists one painter per
 * image index, in table order. build takes the entry for an index, makes a canvas of the table's
 * size, and either lets a whole-picture painter draw it or draws each frame in its own strip of
 * rows. Pictures on the Main panel get a patch of that panel behind each frame, copied from the
 * Main panel canvas, so the constructor builds that canvas first. Each painter's print log is kept
 * when it holds boxes, and printed joins the kept logs.
 */
#include "tools/images/ImageSet.h"

#include "tools/images/ButtonPainter.h"
#include "tools/images/FramePainter.h"
#include "tools/images/KeyboardPainter.h"
#include "tools/images/KnobPainter.h"
#include "tools/images/LcdFont.h"
#include "tools/images/PanelPainter.h"
#include "tools/images/SwitchPainter.h"
#include "tools/images/WheelPainter.h"
#include "tools/images/Wordmark.h"
#include "editor/layout/ImageTable.h"
#include "editor/layout/MainPanelLayout.h"

#include <functional>
#include <optional>
#include <string>

using namespace sorrel::layout;

namespace {

using FramePaint = std::function<void(cairo_t*, int frame, PrintLog&)>;

// A recipe has either frame or whole set; build checks whole first.
struct Recipe {
    FramePaint frame;                       // draws one frame at the origin
    std::function<void(Canvas&, PrintLog&)> whole = {}; // or the whole single-frame picture
};

// Where a Main-panel picture sits, to put the panel behind it. Pictures that no control
// uses get a plain patch of the panel.
Rect mainBackdrop(int image)
{
    using namespace mainpanel;
    // Returns the rect of the first place that uses the image. The tables are searched in the
    // order listed below, so the first table that holds the image wins.
    auto find = [image](const auto& places) -> std::optional<Rect> {
        for (const auto& p : places)
            if (p.image == image)
                return p.rect;
        return std::nullopt;
    };
    for (auto rect : {find(kKnobs), find(kWheels), find(kSelectKnobs), find(kSlideSwitches), find(kSwitches),
                      find(kLeds)})
        if (rect)
            return *rect;
    if (image == kKeyboard.image)
        return kKeyboard.rect;
    const ImageFormat& f = kImageFormats[std::size_t(image)];
    // A picture that no control uses copies a patch at 750, 350 of the Main panel, one frame in
    // size.
    return {750, 350, f.frameWidth, f.frameHeight};
}

bool onMainPanel(int image)
{
    // Relies on the image table keeping every Main-panel control picture between the volume knob
    // and the keyboard.
    return (image >= kImgKnobVolume && image <= kImgKeyboard);
}

Recipe listButton(const Lettering& l, const char* label)
{
    return {[&l, label](cairo_t* cr, int f, PrintLog& log) {
        // Frames run unlit up, unlit pressed, lit up, lit pressed: f / 2 gives lit and f % 2 gives
        // pressed, so frame 3 is lit and pressed.
        paintButton(cr, l, ButtonShape::ListPill, 55, 11, label, f / 2 == 1, f % 2 == 1, log);
    }};
}

Recipe viewButton(const Lettering& l, const char* label)
{
    return {[&l, label](cairo_t* cr, int f, PrintLog& log) {
        paintButton(cr, l, ButtonShape::ViewKey, 37, 37, label, f / 2 == 1, f % 2 == 1, log);
    }};
}

Recipe stepButton(const Lettering& l, ButtonShape shape)
{
    // Only the pressed state varies here: even frames are up and odd frames are pressed.
    return {[&l, shape](cairo_t* cr, int f, PrintLog& log) { paintButton(cr, l, shape, 16, 10, "", false, f % 2 == 1, log); }};
}

Recipe font(const Colour& ink, bool inverted)
{
    return {[ink, inverted](cairo_t* cr, int f, PrintLog&) { paintLcdGlyph(cr, f, ink, inverted); }};
}

Recipe knob(double size, int frames)
{
    // Every continuous knob uses a start of 246 and a sweep of -312 degrees, the same as the
    // eleven-step gain knob further down.
    return {[size, frames](cairo_t* cr, int f, PrintLog&) { paintKnob(cr, size, frameAngle(f, frames, 246, -312)); }};
}

Recipe selectKnob(double size, int positions, double start, double sweep)
{
    return {[=](cairo_t* cr, int f, PrintLog&) { paintSelectKnob(cr, size, frameAngle(f, positions, start, sweep)); }};
}

Recipe slide(double w, double h, int positions)
{
    return {[=](cairo_t* cr, int f, PrintLog&) { paintSlideSwitch(cr, w, h, positions, f); }};
}

Recipe pushSwitch(double w, double h, Colour cap)
{
    return {[=](cairo_t* cr, int f, PrintLog&) { paintSwitch(cr, w, h, cap, f / 2 == 1, f % 2 == 1); }};
}

// Lamps: the first half of the frames runs free (red), the second half tempo-synced (amber).
Recipe lamp(double size, int levels, bool synced)
{
    return {[=](cairo_t* cr, int f, PrintLog&) {
        // Only a synced lamp turns amber, from frame `levels` on. The level runs from 0 to 1
        // within each half; with levels 2, frames 0 and 1 are red at 0 and 1, and frames 2 and 3
        // are amber.
        const bool sync = synced && f >= levels;
        const double level = double(f % levels) / (levels - 1);
        paintLamp(cr, size, sync ? palette::kLampAmber : palette::kLampRed, level);
    }};
}

Recipe logo(bool sorrel, double w, double h)
{
    return {[=](cairo_t* cr, int f, PrintLog&) {
        // Frame 1 is the pressed logo, dimmed to 70% and shifted down 0.6.
        const bool pressed = f == 1;
        const Colour ink = palette::kPrint.withAlpha(pressed ? 0.7 : 1.0);
        const double shift = pressed ? 0.6 : 0;
        if (sorrel)
            paintSorrelWordmark(cr, 0, shift, w, h, ink, palette::kAccent.withAlpha(pressed ? 0.7 : 1.0));
        else
            paintVeltaWordmark(cr, 0, shift, w, h, ink);
    }};
}

Recipe wheel(bool centred)
{
    // Wheel travel is spread evenly from 0 to 1 over kWheelFrames frames.
    return {[centred](cairo_t* cr, int f, PrintLog&) { paintWheel(cr, 16, 48, f / double(kWheelFrames - 1), centred); }};
}

Recipe whole(std::function<void(Canvas&, PrintLog&)> paint)
{
    return {{}, std::move(paint)};
}

std::vector<Recipe> recipes(const Lettering& l)
{
    using namespace palette;
    const Colour lcdBlack = rgb(0x16180f);
    // This list's order is the image table's index order, since build picks entries by index;
    // inserting an entry moves every picture after it.
    std::vector<Recipe> r = {
        listButton(l, "LOAD BANK"), listButton(l, "SAVE BANK"), listButton(l, "LOAD PROG"),
        listButton(l, "SAVE PROG"), listButton(l, "OK"), listButton(l, "CANCEL"), listButton(l, "EXIT"),
        listButton(l, "WRITE"),
        whole([&l](Canvas& c, PrintLog& log) { paintFooter(c, l, log); }),
        font(rgb(0xffffff), false), font(lcdBlack, false), font(rgb(0xffffff), true), font(lcdBlack, true),
        font(rgb(0x7b8266), false),
        viewButton(l, "MAIN"), viewButton(l, "EDIT"), viewButton(l, "GLOBAL"), viewButton(l, "LIST"),
        viewButton(l, "WRITE"), stepButton(l, ButtonShape::StepArrowDown), stepButton(l, ButtonShape::StepArrowUp),
        whole([&l](Canvas& c, PrintLog& log) { paintAboutBox(c, l, log); }),
        whole([&l](Canvas& c, PrintLog& log) { paintPanel(c, l, mainPanelArt(), log); }),
        whole([&l](Canvas& c, PrintLog& log) { paintPanel(c, l, editPanelArt(), log); }),
        whole([&l](Canvas& c, PrintLog& log) { paintPanel(c, l, globalPanelArt(), log); }),
    };
    // One knob recipe for each index from kImgKnobVolume to kImgKnobFxSpeed.
    for (int i = kImgKnobVolume; i <= kImgKnobFxSpeed; ++i)
        r.push_back(knob(18, kKnobFrames));
    for (const auto& s : mainpanel::kSelectKnobs)
        r.push_back(selectKnob(18, s.positions, s.startDegrees, s.sweepDegrees));
    r.push_back(wheel(true));
    r.push_back(wheel(false));
    // Slide switches take their frame size and position count from the image table.
    for (int i = kImgSlideSwitchVcoSubOsc; i <= kImgSlideSwitchTapeEnable; ++i) {
        const ImageFormat& f = kImageFormats[std::size_t(i)];
        r.push_back(slide(f.frameWidth, f.frameHeight, f.frames));
    }
    const Colour mainCaps[] = {kCapLightGrey, kCapLightGrey, kCapLightGrey, kCapLightGrey, kCapRed,
                               kCapYellow,    kCapBeige,     kCapDarkGrey,  kCapDarkGrey,  kCapDarkGrey};
    for (const Colour& cap : mainCaps)
        r.push_back(pushSwitch(12, 20, cap));
    // Eight beige push switches follow the ten Main-panel caps.
    for (int i = 0; i < 8; ++i)
        r.push_back(pushSwitch(12, 20, kCapBeige));
    r.push_back(logo(false, 32, 12));
    r.push_back(logo(true, 104, 26));
    r.push_back(lamp(5, 2, true));
    r.push_back(lamp(5, 2, false));
    r.push_back(lamp(8, 11, true));
    r.push_back({[](cairo_t* cr, int f, PrintLog&) { paintKeyboardRow(cr, f); }});
    r.push_back(knob(27, kKnobEditFrames));
    r.push_back(selectKnob(27, 3, 135, -90));
    r.push_back(selectKnob(27, 4, 135, -90));
    r.push_back(selectKnob(27, 11, 246, -312));
    r.push_back(slide(15, 21, 2));
    r.push_back(slide(15, 27, 3));
    for (const Colour& cap : {kCapBeige, kCapLightGrey, kCapDarkGrey, kCapYellow, kCapRed})
        r.push_back(pushSwitch(15, 26, cap));
    r.push_back(lamp(9, 2, true));
    r.push_back(lamp(9, 8, true));
    r.push_back(logo(false, 56, 16));
    r.push_back(logo(true, 144, 36));
    r.push_back(logo(false, 56, 16));
    r.push_back(logo(true, 144, 36));
    return r;
}

} // namespace

ImageSet::ImageSet(const Lettering& lettering, sorrel::toolkit::Scale scale) : lettering(lettering), deviceScale(scale), images(kImageCount)
{
    // The Main panel first, for the pictures that carry it.
    build(kImgPanelMain);
    // Images already built are skipped, so the Main panel is not drawn twice.
    for (int i = 0; i < kImageCount; ++i)
        if (!images[std::size_t(i)])
            build(i);
}

void ImageSet::build(int index)
{
    // The recipe list must end at the last image of the table, and this assert ties that last
    // image to kImageCount.
    static_assert(sorrel::layout::kImgLogoGlobal == kImageCount - 1);
    // The whole recipe list is rebuilt for each image, though only one entry is used.
    const std::vector<Recipe> all = recipes(lettering);
    const Recipe& recipe = all.at(std::size_t(index));
    const ImageFormat& format = kImageFormats[std::size_t(index)];
    auto canvas = std::make_unique<Canvas>(format.width(), format.height(), deviceScale);
    const std::string name = kImageNames[std::size_t(index)];
    if (recipe.whole) {
        PrintLog log{name, {}};
        recipe.whole(*canvas, log);
        keep(std::move(log));
    } else {
        const bool backdrop = onMainPanel(index);
        const Rect place = mainBackdrop(index);
        for (int f = 0; f < format.frames; ++f) {
            if (backdrop)
                canvas->paint(image(kImgPanelMain), place, 0, f * format.frameHeight);
            cairo_t* cr = canvas->cr();
            cairo_save(cr);
            // enterRows replaces the matrix, so the save and restore around it return the context
            // to the plain scale before the next frame.
            canvas->enterRows(f * format.frameHeight, format.frameWidth, format.frameHeight);
            // Each frame logs under name:frame; for example, a picture's third frame logs as
            // name:2.
            PrintLog log{name + ":" + std::to_string(f), {}};
            recipe.frame(cr, f, log);
            cairo_restore(cr);
            keep(std::move(log));
        }
    }
    images[std::size_t(index)] = std::move(canvas);
}

void ImageSet::keep(PrintLog log)
{
    // Logs with no boxes are dropped.
    if (!log.boxes.empty())
        logs.push_back(std::move(log));
}

std::string ImageSet::printed() const
{
    std::string lines;
    for (const PrintLog& log : logs)
        lines += log.lines(deviceScale.factor());
    return lines;
}

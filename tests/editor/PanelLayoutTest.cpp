/*
 * Checks the static layout tables against each other and against the picture formats. Every
 * control on the main, edit and global panels, the footer and the program list is turned into a
 * Use record: a label, the image it draws with, its rectangle, and the frame count its strip must
 * hold. The tests compare these records with kImageFormats. They also keep controls inside the
 * window and above the footer, forbid overlaps within a panel, and check that program-list cells
 * and buttons fit inside the list box. Each helper builds a fresh vector on every call, so tests
 * can combine groups in any order.
 */
#include "editor/layout/EditPanelLayout.h"
#include "editor/layout/FrameLayout.h"
#include "editor/layout/GlobalPanelLayout.h"
#include "editor/layout/MainPanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace sorrel::layout;

namespace {

// One control as the pictures see it: where it sits and the strip it needs.
struct Use {
    // Label printed when an expectation fails, made of the control kind and its table index.
    std::string name;
    int image;
    Rect rect;
    // Frame count the picture must hold for this control, derived per kind in the collectors
    // below.
    int frames;
};

// For example, named("main knob", 3) gives "main knob 3", where 3 is the entry's position in its
// table.
std::string named(const char* kind, std::size_t i)
{
    return std::string(kind) + " " + std::to_string(i);
}

// Appends one Use per table entry, in table order. Each control kind stores its frame count
// differently, so the caller passes a callable that reads it from an entry.
template <typename Places, typename Frames>
void collect(std::vector<Use>& uses, const char* kind, const Places& places, Frames frames)
{
    for (std::size_t i = 0; i < places.size(); ++i)
        uses.push_back({named(kind, i), places[i].image, places[i].rect, frames(places[i])});
}

std::vector<Use> mainControls()
{
    using namespace mainpanel;
    std::vector<Use> uses;
    // All main knobs share one style, so their frame count comes from kKnobStyle rather than from
    // the entry.
    collect(uses, "main knob", kKnobs, [](auto&) { return kKnobStyle.frames; });
    collect(uses, "main wheel", kWheels, [](auto& w) { return w.frames; });
    collect(uses, "main select", kSelectKnobs, [](auto& s) { return s.positions; });
    collect(uses, "main slide", kSlideSwitches, [](auto& s) { return s.positions; });
    // A switch needs one frame per position for each pressed state, so a three-position switch
    // needs kPressedStates × 3 frames.
    collect(uses, "main switch", kSwitches, [](auto& s) { return kPressedStates * s.positions; });
    collect(uses, "main led", kLeds, [](auto& l) { return l.frames; });
    // The keyboard is a single object rather than a table, so it is added by hand, with one frame
    // per keyboard row.
    uses.push_back({"main keyboard", kKeyboard.image, kKeyboard.rect, kKeyboardRows});
    return uses;
}

std::vector<Use> editControls()
{
    using namespace editpanel;
    std::vector<Use> uses;
    collect(uses, "edit knob", kKnobs, [](auto&) { return kKnobStyle.frames; });
    collect(uses, "edit select", kSelectKnobs, [](auto& s) { return s.positions; });
    collect(uses, "edit slide", kSlideSwitches, [](auto& s) { return s.positions; });
    collect(uses, "edit switch", kSwitches, [](auto& s) { return kPressedStates * s.positions; });
    collect(uses, "edit led", kLeds, [](auto& l) { return l.frames; });
    return uses;
}

std::vector<Use> globalControls()
{
    std::vector<Use> uses;
    // Global slide switches all draw with one shared image and are checked for exactly two frames
    // each.
    for (std::size_t i = 0; i < globalpanel::kSlideSwitches.size(); ++i)
        uses.push_back({named("global slide", i), globalpanel::kSlideSwitchImage,
                        globalpanel::kSlideSwitches[i].rect, 2});
    return uses;
}

std::vector<Use> frameControls()
{
    std::vector<Use> uses;
    for (std::size_t i = 0; i < footer::kButtons.size(); ++i) {
        const auto& b = footer::kButtons[i];
        // Footer buttons name their own image and frame count, and the count is multiplied by the
        // pressed states.
        uses.push_back({named("footer button", i), b.image, b.rect, kPressedStates * b.frames});
    }
    for (std::size_t i = 0; i < proglist::kButtons.size(); ++i) {
        const auto& b = proglist::kButtons[i];
        // List buttons have their own images but share one frame count, proglist::kButtonFrames.
        uses.push_back({named("list button", i), b.image, b.rect, kPressedStates * proglist::kButtonFrames});
    }
    return uses;
}

// Text fields draw no picture, so only their rectangles are taken, for the containment and overlap
// checks.
template <typename Fields>
std::vector<Rect> textRects(const Fields& fields)
{
    std::vector<Rect> rects;
    for (const auto& f : fields)
        rects.push_back(f.rect);
    return rects;
}

} // namespace

TEST(PanelLayout, EveryPictureFitsTheControlsThatDrawIt)
{
    std::vector<Use> uses = mainControls();
    for (const auto& group : {editControls(), globalControls(), frameControls()})
        uses.insert(uses.end(), group.begin(), group.end());
    for (const Use& use : uses) {
        // use.image indexes both kImageFormats and kImageNames, so each failure names the control
        // and the picture. A picture drawn by several controls is checked once per control.
        const ImageFormat& format = kImageFormats[use.image];
        EXPECT_EQ(format.frameWidth, use.rect.width) << use.name << " " << kImageNames[use.image];
        EXPECT_EQ(format.frameHeight, use.rect.height) << use.name << " " << kImageNames[use.image];
        EXPECT_EQ(format.frames, use.frames) << use.name << " " << kImageNames[use.image];
    }
}

// Pins formats that no control table implies: the edit knob strip's 127 frames and 27-pixel width,
// the keyboard's 944-pixel height, the footer image matching the footer layer, and each panel
// backdrop matching the window.
TEST(PanelLayout, FixedFormatsOfTheFrame)
{
    EXPECT_EQ(kImageFormats[kImgKnobEdit].frames, 127);
    EXPECT_EQ(kImageFormats[kImgKnobEdit].frameWidth, 27);
    EXPECT_EQ(kImageFormats[kImgKeyboard].height(), 944);
    EXPECT_EQ(kImageFormats[kImgCmnFooter].width(), kFooterLayer.width);
    EXPECT_EQ(kImageFormats[kImgCmnFooter].height(), kFooterLayer.height);
    for (int panel : {kImgPanelMain, kImgPanelEdit, kImgPanelGlobal}) {
        EXPECT_EQ(kImageFormats[panel].width(), kWindow.width);
        EXPECT_EQ(kImageFormats[panel].height(), kWindow.height);
    }
    // Relies on the LCD font images being numbered contiguously from White to Gray. Each must hold
    // kFontGlyphs glyphs of the program list's glyph size.
    for (int font = kImgCmnLcdCharWhite; font <= kImgCmnLcdCharGray; ++font) {
        EXPECT_EQ(kImageFormats[font].frames, kFontGlyphs);
        EXPECT_EQ(kImageFormats[font].frameWidth, proglist::kGlyphWidth);
        EXPECT_EQ(kImageFormats[font].frameHeight, proglist::kGlyphHeight);
    }
    EXPECT_TRUE(kWindow.contains(about::kBox));
}

TEST(PanelLayout, ImageNamesDifferWithoutRegardToCase)
{
    std::set<std::string> names;
    // Each name is upper-cased before insertion, so two names differing only in letter case
    // collide. insert().second is false on a collision, and the failure prints the later name.
    for (const char* name : kImageNames) {
        std::string upper(name);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_TRUE(names.insert(upper).second) << name;
    }
}

TEST(PanelLayout, ControlsStayOnThePanelAndAboveTheFooter)
{
    // Panel controls use window coordinates and must end above the footer layer's top edge,
    // kFooterLayer.y.
    const Rect abovefooter{0, 0, kWindow.width, kFooterLayer.y};
    for (const auto& group : {mainControls(), editControls(), globalControls()})
        for (const Use& use : group)
            EXPECT_TRUE(abovefooter.contains(use.rect)) << use.name;
    for (const auto& texts : {textRects(editpanel::kTextFields), textRects(globalpanel::kTextFields)})
        for (const Rect& rect : texts)
            EXPECT_TRUE(abovefooter.contains(rect)) << rect.x << "," << rect.y;
    // Displays are stored as anchors, so their boxes come from display::rectAt.
    for (const auto& d : mainpanel::kDisplays)
        EXPECT_TRUE(abovefooter.contains(display::rectAt(d.at)));
    for (const auto& d : editpanel::kDisplays)
        EXPECT_TRUE(abovefooter.contains(display::rectAt(d.at)));
    // Footer buttons and fields are checked against a box at the origin with the footer layer's
    // size, so their rectangles are relative to the footer.
    const Rect footerArea{0, 0, kFooterLayer.width, kFooterLayer.height};
    for (const auto& b : footer::kButtons)
        EXPECT_TRUE(footerArea.contains(b.rect));
    for (const auto& f : footer::kFields)
        EXPECT_TRUE(footerArea.contains(f.rect));
}

TEST(PanelLayout, ControlsOfAPanelDoNotOverlap)
{
    for (auto group : {mainControls(), editControls(), globalControls()}) {
        // Each unordered pair within one panel is tested once (b starts at a + 1). Controls of
        // different panels are never compared with each other.
        for (std::size_t a = 0; a < group.size(); ++a)
            for (std::size_t b = a + 1; b < group.size(); ++b)
                EXPECT_FALSE(group[a].rect.overlaps(group[b].rect)) << group[a].name << " / " << group[b].name;
    }
    // Only the edit and global panels' text fields are checked, and only against their own panel's
    // controls. Text fields are not compared with one another.
    const std::pair<std::vector<Rect>, std::vector<Use>> panels[] = {
        {textRects(editpanel::kTextFields), editControls()},
        {textRects(globalpanel::kTextFields), globalControls()},
    };
    for (const auto& [texts, controls] : panels)
        for (const Rect& text : texts)
            for (const Use& use : controls)
                EXPECT_FALSE(text.overlaps(use.rect)) << use.name;
}

TEST(PanelLayout, ProgramListHoldsItsCellsAndButtons)
{
    int cellsBottom = 0;
    // cellsBottom ends as the lowest bottom edge among all kColumns × kRows cells. The buttons
    // must start at or below it, so no button covers a cell.
    for (int p = 0; p < proglist::kColumns * proglist::kRows; ++p) {
        EXPECT_TRUE(proglist::kList.contains(proglist::cellBox(p))) << p;
        cellsBottom = std::max(cellsBottom, proglist::cellBox(p).bottom());
    }
    EXPECT_EQ(proglist::kList.x, 116);
    EXPECT_EQ(proglist::cellBox(9).width, 136);
    // The frame is drawn on the list's last row and column: buttons keep 3 clear pixels inside it.
    const Rect inside{proglist::kList.x + 4, proglist::kList.y + 4, proglist::kList.width - 8, proglist::kList.height - 8};
    for (const auto& b : proglist::kButtons) {
        EXPECT_TRUE(inside.contains(b.rect)) << b.rect.x;
        EXPECT_GE(b.rect.y, cellsBottom);
    }
}

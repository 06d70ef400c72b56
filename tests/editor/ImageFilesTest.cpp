#include "tests/editor/PngPicture.h"

#include "editor/layout/ImageTable.h"
#include "editor/layout/KeyboardLayout.h"
#include "toolkit/graphics/Scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace sorrel::layout;
using sorrel::toolkit::Scale;

namespace {

constexpr double kPi = 3.14159265358979323846;

const PngPicture& picture(int image, Scale scale)
{
    static std::map<std::pair<int, int>, PngPicture> cache;
    auto key = std::make_pair(image, scale.index());
    auto found = cache.find(key);
    if (found == cache.end()) {
        const std::string path = std::string(SORREL_IMAGES_DIR) + "/" + kImageNames[std::size_t(image)] +
                                 scale.resourceSuffix() + ".png";
        found = cache.emplace(key, PngPicture::load(path)).first;
    }
    return found->second;
}

// The pointer of a knob frame: the mean direction of the bright pixels on the cap, in
// degrees counter-clockwise from 3 o'clock. The frame's device rows start where the
// editor maps its logical top; frameSize is in device pixels.
double pointerAngle(const PngPicture& strip, int frameSize, int frameTop)
{
    const double centre = frameSize / 2.0;
    double sx = 0;
    double sy = 0;
    for (int y = 0; y < frameSize; ++y)
        for (int x = 0; x < frameSize; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = centre - (y + 0.5);
            const double r = std::hypot(dx, dy);
            if (r < frameSize * 0.14 || r > frameSize * 0.36)
                continue;
            const std::uint8_t* p = strip.at(x, frameTop + y);
            const double light = (p[0] + p[1] + p[2]) / 3.0 * p[3] / 255.0;
            if (light > 150) {
                sx += dx / r * light;
                sy += dy / r * light;
            }
        }
    return std::atan2(sy, sx) * 180 / kPi;
}

// A box the generator printed, from printed-boxes.txt beside the pictures.
struct Printed {
    std::string kind;
    double left;
    double top;
    double right;
    double bottom;
    std::string text;

    bool isText() const { return kind == "title" || kind == "legend"; }
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    // Whether other lies inside this box with margin to spare on every side.
    bool holds(const Printed& other, double margin) const
    {
        return other.left >= left + margin && other.right <= right - margin && other.top >= top + margin &&
               other.bottom <= bottom - margin;
    }
    // Whether the boxes come closer than gap across and lineGap up or down.
    bool near(const Printed& other, double gap, double lineGap) const
    {
        return other.left < right + gap && left < other.right + gap && other.top < bottom + lineGap &&
               top < other.bottom + lineGap;
    }
    std::string describe() const { return kind + " '" + text + "'"; }
};

// The printed boxes of every picture at one scale, by picture.
std::map<std::string, std::vector<Printed>> printedAt(double scale)
{
    std::ifstream file(std::string(SORREL_IMAGES_DIR) + "/printed-boxes.txt");
    std::map<std::string, std::vector<Printed>> pictures;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string picture;
        double lineScale = 0;
        Printed box;
        in >> picture >> lineScale >> box.kind >> box.left >> box.top >> box.right >> box.bottom;
        std::getline(in >> std::ws, box.text);
        if (lineScale == scale)
            pictures[picture].push_back(box);
    }
    return pictures;
}

constexpr double kFrameMargin = 2;  // between print and the frame around it or beside it
// Between two pieces of print: words in a row need more room than lines in a column.
constexpr double kWordGap = 2.5;
constexpr double kLineGap = 0.5;

// Print stays inside the picture; a legend stays inside the frame around its middle with
// room to spare and clear of every other frame; a title sits on its own frame's top edge,
// within the frame's width, and clear of every other frame.
void checkFrames(const std::string& picture, const std::vector<Printed>& boxes)
{
    const Printed* area = nullptr;
    for (const Printed& b : boxes)
        if (b.kind == "area")
            area = &b;
    for (const Printed& text : boxes) {
        if (text.kind == "area")
            continue;
        if (area) {
            EXPECT_TRUE(area->holds(text, kFrameMargin)) << picture << " " << text.describe() << " leaves the picture";
        }
        if (!text.isText())
            continue;
        for (const Printed& frame : boxes) {
            if (frame.kind != "frame")
                continue;
            const bool own = text.kind == "title" && frame.text == text.text;
            const bool around = frame.left <= text.centreX() && text.centreX() <= frame.right &&
                                frame.top <= text.centreY() && text.centreY() <= frame.bottom;
            if (own) {
                EXPECT_TRUE(text.left >= frame.left + kFrameMargin && text.right <= frame.right - kFrameMargin)
                    << picture << " " << text.describe() << " overhangs its frame";
            } else if (around) {
                EXPECT_TRUE(frame.holds(text, kFrameMargin))
                    << picture << " " << text.describe() << " crosses the edge of frame '" << frame.text << "'";
            } else {
                EXPECT_FALSE(frame.near(text, kFrameMargin, kFrameMargin))
                    << picture << " " << text.describe() << " touches frame '" << frame.text << "'";
            }
        }
    }
}

// No two pieces of print overlap, nor print and a knob's ticks.
void checkOverlaps(const std::string& picture, const std::vector<Printed>& boxes)
{
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const Printed& p = boxes[a];
            const Printed& q = boxes[b];
            if ((p.isText() || q.isText()) && (p.isText() || p.kind == "ticks") && (q.isText() || q.kind == "ticks")) {
                EXPECT_FALSE(p.near(q, kWordGap, kLineGap)) << picture << " " << p.describe() << " meets " << q.describe();
            }
        }
}

class ImageAtScale : public ::testing::TestWithParam<double> {};

// The print is checked at every scale the generator draws: a new scale is one more value here.
class PrintAtScale : public ::testing::TestWithParam<double> {};

} // namespace

TEST_P(ImageAtScale, EveryPictureHasItsFrameGeometry)
{
    const Scale scale = GetParam();
    for (int i = 0; i < kImageCount; ++i) {
        const PngPicture& p = picture(i, scale);
        const ImageFormat& f = kImageFormats[std::size_t(i)];
        ASSERT_GT(p.width, 0) << kImageNames[std::size_t(i)] << " missing at scale " << scale.factor();
        EXPECT_EQ(p.width, scale.deviceSize(f.width())) << kImageNames[std::size_t(i)];
        EXPECT_EQ(p.height, scale.deviceSize(f.height())) << kImageNames[std::size_t(i)];
    }
}

TEST_P(ImageAtScale, KnobsTurnClockwiseFromMinimumToMaximum)
{
    const Scale scale = GetParam();
    const struct {
        int image;
        int frames;
    } knobs[] = {{kImgKnobVolume, kKnobFrames}, {kImgKnobVcfFreq, kKnobFrames}, {kImgKnobEdit, kKnobEditFrames}};
    for (const auto& knob : knobs) {
        const int size = kImageFormats[std::size_t(knob.image)].frameWidth;
        double previous = 0;
        for (int step = 0; step <= 4; ++step) {
            const int frame = step * (knob.frames - 1) / 4;
            const double expected = 246.0 - 312.0 * frame / (knob.frames - 1);
            double angle = pointerAngle(picture(knob.image, scale), scale.toDevice(size), scale.toDevice(frame * size));
            while (angle > expected + 180)
                angle -= 360;
            while (angle < expected - 180)
                angle += 360;
            EXPECT_NEAR(angle, expected, 6.0) << kImageNames[std::size_t(knob.image)] << " frame " << frame;
            if (step > 0) {
                EXPECT_LT(angle, previous) << kImageNames[std::size_t(knob.image)] << " frame " << frame;
            }
            previous = angle;
        }
    }
}

TEST_P(ImageAtScale, LcdGlyphsOfPrintableCharactersDiffer)
{
    const Scale scale = GetParam();
    for (int font = kImgCmnLcdCharWhite; font <= kImgCmnLcdCharGray; ++font) {
        const PngPicture& p = picture(font, scale);
        const int w = scale.deviceSize(kImageFormats[std::size_t(font)].frameWidth);
        const int h = kImageFormats[std::size_t(font)].frameHeight;
        for (int a = 32; a <= 126; ++a)
            for (int b = a + 1; b <= 126; ++b)
                ASSERT_FALSE(p.sameBlock(0, scale.toDevice(a * h), 0, scale.toDevice(b * h), w, scale.toDevice(h)))
                    << kImageNames[std::size_t(font)] << " '" << char(a) << "' = '" << char(b) << "'";
    }
}

// Row r of the keyboard strip shows a key pressed exactly when the key's state bit is in r.
TEST_P(ImageAtScale, KeyboardRowsPressTheKeysOfTheirStateBits)
{
    const Scale scale = GetParam();
    const PngPicture& p = picture(kImgKeyboard, scale);
    namespace kb = keyboard;
    for (const auto& key : kb::keys()) {
        const int x = scale.toDevice(key.rect.x + key.rect.width / 2);
        const int y = key.black ? 50 : 100;
        for (int row = 1; row < kKeyboardRows; ++row) {
            const bool pressed = (row & key.stateBit) != 0;
            const bool same = p.sameBlock(x, scale.toDevice(y), x, scale.toDevice(row * kb::kHeight + y), 1, 1);
            EXPECT_EQ(same, !pressed) << "key at " << key.rect.x << " row " << row;
        }
    }
}

TEST_P(ImageAtScale, SwitchFramesShowPressedAndLit)
{
    const Scale scale = GetParam();
    for (int image : {int(kImgSwitchBankA), int(kImgSwitchHold), int(kImgSwitchEditRed), int(kImgCmnButtonMain),
                      int(kImgCmnProgListButtonWrite)}) {
        const PngPicture& p = picture(image, scale);
        const int w = scale.deviceSize(kImageFormats[std::size_t(image)].frameWidth);
        const int h = kImageFormats[std::size_t(image)].frameHeight;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_FALSE(p.sameBlock(0, scale.toDevice(a * h), 0, scale.toDevice(b * h), w, scale.toDevice(h))) << kImageNames[std::size_t(image)] << " " << a << "/" << b;
    }
}

// Main-panel controls have no background bitmap: their pictures must cover their rectangle.
TEST_P(ImageAtScale, PanelsAndMainControlsAreOpaque)
{
    const Scale scale = GetParam();
    for (int image = kImgPanelMain; image <= kImgKeyboard; ++image) {
        const PngPicture& p = picture(image, scale);
        for (std::size_t i = 3; i < p.rgba.size(); i += 4)
            ASSERT_EQ(p.rgba[i], 255) << kImageNames[std::size_t(image)];
    }
}

TEST_P(PrintAtScale, PrintStaysInsideItsFramesAndClearOfOtherPrint)
{
    const auto pictures = printedAt(GetParam());
    ASSERT_FALSE(pictures.empty()) << "no printed boxes at scale " << GetParam();
    for (const char* panel : {"PanelMain", "PanelEdit", "PanelGlobal", "CmnFooter"})
        EXPECT_EQ(pictures.count(panel), 1u) << panel;
    for (const auto& [picture, boxes] : pictures) {
        checkFrames(picture, boxes);
        checkOverlaps(picture, boxes);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ImageAtScale, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(Scale(info.param).percent()); });

INSTANTIATE_TEST_SUITE_P(Scales, PrintAtScale, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(Scale(info.param).percent()); });

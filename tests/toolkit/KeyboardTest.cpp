// The keyboard: notes on and off while pressing and gliding, the key states that
// pick each image's row, and redrawing only the keys that changed.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/Keyboard.h"

#include <gtest/gtest.h>

#include <array>

using namespace sorrel::test;

namespace {

using Calls = std::vector<std::string>;

constexpr int kKeys = 5;
constexpr int kKeyWidth = 10;
constexpr int kHeight = 20;
constexpr int kLowest = 60;

// Five keys side by side, one image each; row r of the strip holds r in green.
struct Keys {
    Keys()
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kKeys * kKeyWidth; ++x)
                hitMap[static_cast<std::size_t>(y * kKeys * kKeyWidth + x)] = static_cast<std::uint8_t>(x / kKeyWidth);
        }
        for (int k = 0; k < kKeys; ++k) {
            images[static_cast<std::size_t>(k)] = {k * kKeyWidth, 0, (k + 1) * kKeyWidth, kHeight};
            keys[static_cast<std::size_t>(k)] = {k, -1, 1 << (k % 3), 0};
        }
        fill(strip, kKeys * kKeyWidth, kHeight * sorrel::toolkit::Keyboard::kStripRows,
             [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / kHeight + 1) << 8; });
        setup.head = {20, 60, 0, 0, &strip, nullptr, 0, 0};
        setup.hitMap = hitMap.data();
        setup.keys = kKeys;
        setup.images = kKeys;
        setup.imageTable = images.data();
        setup.keyTable = keys.data();
        setup.lowestKey = kLowest;
    }
    std::array<std::uint8_t, kKeys * kKeyWidth * kHeight> hitMap{};
    std::array<sorrel::toolkit::KeyImage, kKeys> images{};
    std::array<sorrel::toolkit::KeyboardKey, kKeys> keys{};
    sorrel::toolkit::Bitmap strip;
    sorrel::toolkit::KeyboardSetup setup;
};

// The strip row an image shows, from the layer's pixels.
int rowShown(const ControlFixture& fixture, int key)
{
    return static_cast<int>((fixture.layer.getOffscreen()->getBitmap().getPixel(20 + key * kKeyWidth + 2, 65) >> 8) & 0xFF) - 1;
}

TEST(Keyboard, PressingAndGlidingPlayNotes)
{
    ControlFixture fixture;
    Keys keys;
    sorrel::toolkit::Keyboard keyboard;
    ASSERT_TRUE(keyboard.setup(&keys.setup, 0, 0));
    fixture.place(keyboard);
    fixture.press(20 + 35, 70); // key 3
    fixture.move(20 + 36, 70);  // same key: nothing
    fixture.move(20 + 45, 70);  // key 4 on before key 3 off
    fixture.move(20 + 45, 50);  // off the keyboard: key 4 off
    fixture.move(20 + 25, 75);  // back onto key 2
    fixture.release(0, 0);      // released elsewhere: off through the capture loss
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 63", pressed(63), pressed(64), "value 63", "value 64",
                                              pressed(62), "value 62", "end"}));

    // Leaving the keyboard sideways ends the note.
    fixture.press(20 + 5, 70);
    fixture.move(20 + 200, 70);
    fixture.release(20 + 200, 70);
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 60", pressed(60), "value 60", "end"}));
}

TEST(Keyboard, KeyStatesPickTheRowAndOnlyChangedKeysAreRedrawn)
{
    ControlFixture fixture;
    Keys keys;
    sorrel::toolkit::Keyboard keyboard;
    ASSERT_TRUE(keyboard.setup(&keys.setup, 0, 0));
    fixture.place(keyboard);
    for (int key = 0; key < kKeys; ++key)
        EXPECT_EQ(rowShown(fixture, key), 0);

    keyboard.setIndex(static_cast<std::int32_t>(0x80000000u | (kLowest + 1)), sorrel::toolkit::Dirty::Mark); // key 1: state bit 2
    keyboard.setIndex(static_cast<std::int32_t>(0x80000000u | (kLowest + 9)), sorrel::toolkit::Dirty::Mark); // no such key
    keyboard.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    fixture.tick();
    EXPECT_EQ(rowShown(fixture, 1), 2);
    EXPECT_EQ(keyboard.imageState(1), 2);
    EXPECT_EQ(fixture.native().presentedPixels(), kKeyWidth * kHeight);

    fixture.native().resetPresentCounters();
    keyboard.setIndex(kLowest + 1, sorrel::toolkit::Dirty::Mark);
    keyboard.setIndex(static_cast<std::int32_t>(0x80000000u | (kLowest + 4)), sorrel::toolkit::Dirty::Mark); // state bit 2 as well
    keyboard.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    fixture.tick();
    EXPECT_EQ(rowShown(fixture, 1), 0);
    EXPECT_EQ(rowShown(fixture, 4), 2);
    EXPECT_EQ(fixture.native().presentedPixels(), 4 * kKeyWidth * kHeight); // the span from key 1 to key 4
}

TEST(Keyboard, SetupRefusesMissingPartsAndSaysWhich)
{
    ControlFixture fixture;
    Keys keys;
    struct Case {
        const char* what;
        bool descriptor;
        bool strip;
        int badImage;
        const char* logged;
    };
    const Case cases[] = {
        {"no descriptor", false, true, 0, "CMoxCtrlKeyboard::Setup() - pParam = 0."},
        {"no strip", true, false, 0, "CMoxCtrlKeyboard::Setup() - m_pBmpKeys = 0."},
        {"image out of range", true, true, kKeys, "CMoxCtrlKeyboard::Setup() - Invalid key tables."},
    };
    for (const Case& c : cases) {
        sorrel::toolkit::KeyboardSetup setup = keys.setup;
        setup.head.strip = c.strip ? &keys.strip : nullptr;
        std::array<sorrel::toolkit::KeyboardKey, kKeys> table = keys.keys;
        table[2].secondImage = c.badImage != 0 ? c.badImage : -1;
        setup.keyTable = table.data();
        sorrel::toolkit::Keyboard keyboard;
        fixture.log.clear();
        EXPECT_FALSE(keyboard.setup(c.descriptor ? &setup : nullptr, 0, 0)) << c.what;
        EXPECT_FALSE(keyboard.isCreated());
        EXPECT_TRUE(fixture.logged(c.logged)) << c.what;
        keyboard.setIndex(static_cast<std::int32_t>(0x80000000u | kLowest), sorrel::toolkit::Dirty::Mark); // harmless
    }
}

} // namespace

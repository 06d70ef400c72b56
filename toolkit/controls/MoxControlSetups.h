// The descriptors that configure each control. Every one begins with the same
// head; Setup copies the descriptor into the control.
#pragma once

#include <cstdint>

class CMoxBmp;

struct MoxControlHead {
    int x = 0; // layer coordinates
    int y = 0;
    int width = 0;  // 0: the strip's width
    int height = 0; // 0: the strip's height / frames
    const CMoxBmp* strip = nullptr; // all frames stacked vertically; required
    const CMoxBmp* background = nullptr; // drawn under the frame when given
    int backgroundX = 0;
    int backgroundY = 0;
};

struct MoxFramesSetup { // slide switch, button
    MoxControlHead head;
    int frames = 1;
};

struct MoxSwitchSetup {
    MoxControlHead head;
    int positions = 1; // the strip holds two frames per position: released, pressed
};

struct MoxLedSetup {
    MoxControlHead head;
    std::int32_t extra = 0; // kept and reported as property 8
    int frames = 1;
};

struct MoxKnobSetup {
    MoxControlHead head;
    int frames = 1;
    int indexMin = 0;
    int indexMax = 1;
    int dragStep = 1; // index units per pixel of a linear drag
};

struct MoxSelectKnobSetup {
    MoxControlHead head;
    int positions = 2;
    int pixelsPerPosition = 10; // linear drag
    float startAngle = 0.0f;    // degrees
    float sweepAngle = -270.0f; // degrees, negative = clockwise
};

struct MoxWheelSetup {
    MoxControlHead head;
    int frames = 1;
    int indexMin = 0;
    int indexMax = 1;
    int dragStep = 1;
    int springIndex = 0;
    bool springReturn = false;
};

struct MoxKeyImage {
    int left, top, right, bottom; // control coordinates
};

struct MoxKeyboardKey {
    int firstImage;
    int secondImage; // -1 for none
    std::int32_t stateBit;
    std::int32_t unused;
};

// The head's background is replaced by the hit map: one byte per pixel of the
// control, row after row, holding the key under that pixel or 255 for none.
struct MoxKeyboardSetup {
    MoxControlHead head;
    const std::uint8_t* hitMap = nullptr;
    int keys = 0;
    int images = 0;
    const MoxKeyImage* imageTable = nullptr;
    const MoxKeyboardKey* keyTable = nullptr;
    int lowestKey = 0;
};

// The head's strip is the font strip of 128 glyphs.
struct MoxEditTextSetup {
    MoxControlHead head;
    int glyphWidth = 0;  // 0: the font's width
    int glyphHeight = 0; // 0: the font's height / 128
    int rows = 1;
    int characters = 1; // per row
    int indexMin = 0;
    int indexMax = 0;
    int dragStep = 1;
    std::uint32_t backgroundColour = 0; // when there is no background bitmap
    // Only the framed variant reads these.
    std::uint32_t selectionColour = 0xFF3F3F7F;
    std::uint32_t caretColour = 0xFFFFFFFF;
};

// The descriptors that configure each control. Every one begins with the same
// head; Setup copies the descriptor into the control.
#pragma once

#include "toolkit/core/ControlHead.h"

#include <cstdint>

namespace sorrel::toolkit {

struct FramesSetup { // slide switch, button
    ControlHead head;
    int frames = 1;
};

struct SwitchSetup {
    ControlHead head;
    int positions = 1; // the strip holds two frames per position: released, pressed
};

struct LampSetup {
    ControlHead head;
    std::int32_t extra = 0; // kept and reported as property 8
    int frames = 1;
};

struct KnobSetup {
    ControlHead head;
    int frames = 1;
    int indexMin = 0;
    int indexMax = 1;
    int dragStep = 1; // index units per pixel of a linear drag
};

struct SelectKnobSetup {
    ControlHead head;
    int positions = 2;
    int pixelsPerPosition = 10; // linear drag
    float startAngle = 0.0f;    // degrees
    float sweepAngle = -270.0f; // degrees, negative = clockwise
};

struct WheelSetup {
    ControlHead head;
    int frames = 1;
    int indexMin = 0;
    int indexMax = 1;
    int dragStep = 1;
    int springIndex = 0;
    bool springReturn = false;
};

struct KeyImage {
    int left, top, right, bottom; // control coordinates
};

struct KeyboardKey {
    int firstImage;
    int secondImage; // -1 for none
    std::int32_t stateBit;
    std::int32_t unused;
};

// The head's background is replaced by the hit map: one byte per pixel of the
// control, row after row, holding the key under that pixel or 255 for none.
struct KeyboardSetup {
    ControlHead head;
    const std::uint8_t* hitMap = nullptr;
    int keys = 0;
    int images = 0;
    const KeyImage* imageTable = nullptr;
    const KeyboardKey* keyTable = nullptr;
    int lowestKey = 0;
};

// The head's strip is the font strip of 128 glyphs.
struct EditTextSetup {
    ControlHead head;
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
    // Selected glyphs from this strip (the font's glyph size), which draws their
    // cells itself in place of the selection colour; null: the font.
    const Bitmap* selectionFont = nullptr;
};

} // namespace sorrel::toolkit

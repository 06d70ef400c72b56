// Records of the layout tables: where each control of a panel sits, which image it draws
// and what it stands for. Parameters are named by the plug-in's kParam indices; kNone is none.
#pragma once

#include "editor/layout/Geometry.h"

namespace sorrel::layout {

inline constexpr int kNone = -1;

// A knob that stands for a second parameter while a tempo-sync parameter is on.
struct TempoSwap {
    int parameter = kNone;
    int syncParameter = kNone;
};

struct KnobPlace {
    int image;
    Rect rect;
    int indexMaximum;
    int parameter;
    Point tip;
    TempoSwap tempo = {};
    bool menu = true;
    bool automated = true;
};

struct SelectKnobPlace {
    int image;
    Rect rect;
    int positions;
    float startDegrees;
    float sweepDegrees;
    int parameter;
    Point tip;
};

struct SlideSwitchPlace {
    int image;
    Rect rect;
    int positions;
    int parameter;
    Point tip;
    bool onOff = false; // the value is the lowest bit of the position
};

enum class SwitchAction {
    SelectBank,
    OpenWriteList,
    Toggle,
    SetKeyAssign,
    SelectProgram,
    ContextMenu,
};

struct SwitchPlace {
    int image;
    Rect rect;
    int positions;
    SwitchAction action;
    int argument; // bank, program, or Key Assign step
    int parameter;
    Point tip;
    bool menu = false;
};

enum class LampSource { Arpeggiator, Modulation };

struct LedPlace {
    int image;
    Rect rect;
    int frames;
    LampSource shows;
    int toggles;   // parameter a click toggles, or none
    int parameter; // parameter for tip and menu, or none
    Point tip;
    bool menu = false;
};

enum class WheelSends { PitchBend, Modulation };

struct WheelPlace {
    int image;
    Rect rect;
    int frames;
    int indexMinimum;
    int indexMaximum;
    int dragStep;
    bool springReturn;
    int springIndex;
    int parameter;
    WheelSends sends;
};

// A controller-number display over a control: two LCD characters in a 16 x 11 box.
struct DisplayPlace {
    Point at;
    int parameter;
};

struct KnobStyle {
    int frames;
    int dragStep;
};

// Control tags.
inline constexpr std::uint32_t kTagKnob = fourCC("knob");
inline constexpr std::uint32_t kTagWheel = fourCC("whee");
inline constexpr std::uint32_t kTagSelectKnob = fourCC("selk");
inline constexpr std::uint32_t kTagSlideSwitch = fourCC("slid");
inline constexpr std::uint32_t kTagMainSwitch = fourCC("swtc");
inline constexpr std::uint32_t kTagEditSwitch = fourCC("swit");
inline constexpr std::uint32_t kTagLed = fourCC("led ");
inline constexpr std::uint32_t kTagKeyboard = fourCC("kbd ");
inline constexpr std::uint32_t kTagDisplay = fourCC("lear");
inline constexpr std::uint32_t kTagTextField = fourCC("txte");
inline constexpr std::uint32_t kTagFooterField = fourCC("cedi");
inline constexpr std::uint32_t kTagFooterButton = fourCC("cbtn");
inline constexpr std::uint32_t kTagListButton = fourCC("btn ");

// The integer stored with every lamp before its frame count.
inline constexpr int kLedProperty = 7;
inline constexpr int kSelectPixelsPerPosition = 16;

} // namespace sorrel::layout

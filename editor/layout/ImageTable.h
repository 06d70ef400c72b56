// The editor's 99 images: resource names in load order (the index is the image number
// used by every layout table) and the frame geometry each picture must have.
#pragma once

#include <array>

namespace sorrel::layout {

// This sizes both kImageNames and kImageFormats, and ImageIndex also has 99 enumerators, with
// kImgLogoGlobal as 98. Adding an image therefore means adding it at the same place in all three.
inline constexpr int kImageCount = 99;

// The enum is unscoped with an int base, so its enumerators convert to the int image fields of the
// layout records. Values run from 0 in declaration order.
enum ImageIndex : int {
    kImgCmnProgListButtonLoadBank,
    kImgCmnProgListButtonSaveBank,
    kImgCmnProgListButtonLoadProg,
    kImgCmnProgListButtonSaveProg,
    kImgCmnProgListButtonOk,
    kImgCmnProgListButtonCancel,
    kImgCmnProgListButtonExit,
    kImgCmnProgListButtonWrite,
    // 792 x 52, the size of kFooterLayer.
    kImgCmnFooter,
    // The five LCD fonts that follow each hold 128 glyphs of 6 x 9.
    kImgCmnLcdCharWhite,
    kImgCmnLcdCharBlack,
    kImgCmnLcdCharWhiteInvert,
    kImgCmnLcdCharBlackInvert,
    kImgCmnLcdCharGray,
    kImgCmnButtonMain,
    kImgCmnButtonEdit,
    kImgCmnButtonGlobal,
    kImgCmnButtonProgList,
    kImgCmnButtonProgWrite,
    kImgCmnButtonProgDec,
    kImgCmnButtonProgInc,
    // 500 x 375, the size of about::kBox.
    kImgAboutBack,
    // The three panels are 792 x 452, the window's size.
    kImgPanelMain,
    kImgPanelEdit,
    kImgPanelGlobal,
    kImgKnobVolume,
    kImgKnobTune,
    kImgKnobVcoPwmAdjust,
    kImgKnobVcoPwmSpeed,
    kImgKnobVcfFreq,
    kImgKnobVcfReso,
    kImgKnobVcfEgInt,
    kImgKnobVcfKbdTrk,
    kImgKnobArpSpeed,
    kImgKnobPitchBendRange,
    kImgKnobMgFreq,
    kImgKnobMgDelayTime,
    kImgKnobMgLevel,
    kImgKnobEgAttack,
    kImgKnobEgDecay,
    kImgKnobEgSustain,
    kImgKnobEgRelease,
    kImgKnobFxSpeed,
    kImgSelectKnobVcoOctave,
    kImgSelectKnobVcoWaveForm,
    kImgSelectKnobVcaAttenuator,
    kImgSelectKnobFxMode,
    kImgWheelPitchBend,
    kImgWheelModulation,
    kImgSlideSwitchVcoSubOsc,
    kImgSlideSwitchVcaMode,
    kImgSlideSwitchArpRange,
    kImgSlideSwitchArpMode,
    kImgSlideSwitchArpLatch,
    kImgSlideSwitchWriteEnable,
    kImgSlideSwitchOutput,
    kImgSlideSwitchMgDestination,
    kImgSlideSwitchTapeEnable,
    kImgSwitchBankA,
    kImgSwitchBankB,
    kImgSwitchBankC,
    kImgSwitchBankD,
    kImgSwitchWrite,
    kImgSwitchArpOnOff,
    kImgSwitchHold,
    kImgSwitchKeyAssChordMemory,
    kImgSwitchKeyAssUnison,
    kImgSwitchKeyAssPoly,
    kImgSwitchProgram1,
    kImgSwitchProgram2,
    kImgSwitchProgram3,
    kImgSwitchProgram4,
    kImgSwitchProgram5,
    kImgSwitchProgram6,
    kImgSwitchProgram7,
    kImgSwitchProgram8,
    kImgVeltaLogoMain,
    // Its resource name in kImageNames is "SorlLogoMain"; names and enumerators are tied only by
    // position, not by spelling.
    kImgLogoMain,
    kImgLedArpSpeed,
    kImgLedTapeEnable,
    kImgLedMgFreq,
    // Each row is 672 x 118, so the strip is 944 pixels tall.
    kImgKeyboard,
    kImgKnobEdit,
    kImgSelectKnobEdit3,
    kImgSelectKnobEdit4,
    kImgSelectKnobEdit11,
    kImgSlideSwitchEdit2,
    kImgSlideSwitchEdit3,
    kImgSwitchEditBeige,
    kImgSwitchEditLGray,
    kImgSwitchEditDGray,
    kImgSwitchEditYellow,
    kImgSwitchEditRed,
    kImgLedEdit,
    kImgLedMgFreqEdit,
    kImgVeltaLogoEdit,
    kImgLogoEdit,
    kImgVeltaLogoGlobal,
    kImgLogoGlobal,
};

// The names run three per row, and the name at position i is the resource loaded as image i.
inline constexpr std::array<const char*, kImageCount> kImageNames = {
    "CmnProgListButtonLoadBank", "CmnProgListButtonSaveBank", "CmnProgListButtonLoadProg",
    "CmnProgListButtonSaveProg", "CmnProgListButtonOk", "CmnProgListButtonCancel",
    "CmnProgListButtonExit", "CmnProgListButtonWrite", "CmnFooter",
    "CmnLcdCharWhite", "CmnLcdCharBlack", "CmnLcdCharWhiteInvert",
    "CmnLcdCharBlackInvert", "CmnLcdCharGray", "CmnButtonMain",
    "CmnButtonEdit", "CmnButtonGlobal", "CmnButtonProgList",
    "CmnButtonProgWrite", "CmnButtonProgDec", "CmnButtonProgInc",
    "AboutBack", "PanelMain", "PanelEdit",
    "PanelGlobal", "KnobVolume", "KnobTune",
    "KnobVcoPwmAdjust", "KnobVcoPwmSpeed", "KnobVcfFreq",
    "KnobVcfReso", "KnobVcfEgInt", "KnobVcfKbdTrk",
    "KnobArpSpeed", "KnobPitchBendRange", "KnobMgFreq",
    "KnobMgDelayTime", "KnobMgLevel", "KnobEgAttack",
    "KnobEgDecay", "KnobEgSustain", "KnobEgRelease",
    "KnobFxSpeed", "SelectKnobVcoOctave", "SelectKnobVcoWaveForm",
    "SelectKnobVcaAttenuator", "SelectKnobFxMode", "WheelPitchBend",
    "WheelModulation", "SlideSwitchVcoSubOsc", "SlideSwitchVcaMode",
    "SlideSwitchArpRange", "SlideSwitchArpMode", "SlideSwitchArpLatch",
    "SlideSwitchWriteEnable", "SlideSwitchOutput", "SlideSwitchMgDestination",
    "SlideSwitchTapeEnable", "SwitchBankA", "SwitchBankB",
    "SwitchBankC", "SwitchBankD", "SwitchWrite",
    "SwitchArpOnOff", "SwitchHold", "SwitchKeyAssChordMemory",
    "SwitchKeyAssUnison", "SwitchKeyAssPoly", "SwitchProgram1",
    "SwitchProgram2", "SwitchProgram3", "SwitchProgram4",
    "SwitchProgram5", "SwitchProgram6", "SwitchProgram7",
    "SwitchProgram8", "VeltaLogoMain", "SorlLogoMain",
    "LedArpSpeed", "LedTapeEnable", "LedMgFreq",
    "Keyboard", "KnobEdit", "SelectKnobEdit3",
    "SelectKnobEdit4", "SelectKnobEdit11", "SlideSwitchEdit2",
    "SlideSwitchEdit3", "SwitchEditBeige", "SwitchEditLGray",
    "SwitchEditDGray", "SwitchEditYellow", "SwitchEditRed",
    "LedEdit", "LedMgFreqEdit", "VeltaLogoEdit",
    "SorlLogoEdit", "VeltaLogoGlobal", "SorlLogoGlobal",
};

// Every picture is a vertical strip: frame n starts at y = n x frame height.
struct ImageFormat {
    int frameWidth;
    int frameHeight;
    int frames;

    constexpr int width() const { return frameWidth; }
    // A Main knob strip is 18 x 101 = 1818 pixels tall, and a font strip is 9 x 128 = 1152.
    constexpr int height() const { return frameHeight * frames; }
};

// Frames per control kind: a switch or button strip holds a released and a pressed frame
// per position; a font strip holds 128 glyphs; the keyboard strip one row per combination
// of the three key state bits.
inline constexpr int kKnobFrames = 101;
// Edit knobs have 127 frames against 101 for Main knobs, so the two knob kinds need separate
// formats.
inline constexpr int kKnobEditFrames = 127;
inline constexpr int kWheelFrames = 128;
inline constexpr int kFontGlyphs = 128;
inline constexpr int kKeyboardRows = 8;
inline constexpr int kPressedStates = 2;

inline constexpr ImageFormat kKnobFormat{18, 18, kKnobFrames};
inline constexpr ImageFormat kLcdFontFormat{6, 9, kFontGlyphs};
// 2 x kPressedStates gives 4 frames: two positions, each released and pressed. This matches
// proglist::kButtonFrames of 2.
inline constexpr ImageFormat kProgListButtonFormat{55, 11, 2 * kPressedStates};
inline constexpr ImageFormat kViewButtonFormat{37, 37, 2 * kPressedStates};
// One position, so only a released and a pressed frame; the footer's step buttons declare 1 frame.
inline constexpr ImageFormat kStepButtonFormat{16, 10, kPressedStates};
inline constexpr ImageFormat kPanelFormat{792, 452, 1};
inline constexpr ImageFormat kMainSwitchFormat{12, 20, 2 * kPressedStates};
inline constexpr ImageFormat kEditSwitchFormat{15, 26, 2 * kPressedStates};
// Main slides have no pressed frames, only one frame per position, 3 here and 2 in the next
// format.
inline constexpr ImageFormat kMainSlide3Format{12, 18, 3};
inline constexpr ImageFormat kMainSlide2Format{12, 16, 2};
inline constexpr ImageFormat kMainSelectFormat3{18, 18, 3};

// Entries follow ImageIndex order, so inserting one shifts every later image. For example, index
// 45, the VCA attenuator select knob, is {18, 18, 11}.
inline constexpr std::array<ImageFormat, kImageCount> kImageFormats = {{
    kProgListButtonFormat, kProgListButtonFormat, kProgListButtonFormat, kProgListButtonFormat,
    kProgListButtonFormat, kProgListButtonFormat, kProgListButtonFormat, kProgListButtonFormat,
    {792, 52, 1},                                                   // CmnFooter
    kLcdFontFormat, kLcdFontFormat, kLcdFontFormat, kLcdFontFormat, kLcdFontFormat,
    kViewButtonFormat, kViewButtonFormat, kViewButtonFormat, kViewButtonFormat, kViewButtonFormat,
    kStepButtonFormat, kStepButtonFormat,
    {500, 375, 1},                                                  // AboutBack
    kPanelFormat, kPanelFormat, kPanelFormat,
    kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat,
    kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat,
    kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat, kKnobFormat,
    kMainSelectFormat3, kMainSelectFormat3, {18, 18, 11}, {18, 18, 4}, // select knobs
    {16, 48, kWheelFrames}, {16, 48, kWheelFrames},
    kMainSlide3Format, kMainSlide2Format, kMainSlide3Format, kMainSlide3Format, // sub osc .. arp mode
    kMainSlide2Format, kMainSlide2Format, kMainSlide3Format, kMainSlide3Format, // latch .. mg dest
    kMainSlide2Format,                                              // tape enable
    kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat, // banks
    kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat,        // write, arp, hold
    kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat,        // key assign
    kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat, // programs
    kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat, kMainSwitchFormat,
    {32, 12, kPressedStates}, {104, 26, kPressedStates},            // Main logos
    {5, 5, 4}, {5, 5, 2}, {8, 8, 22},                               // Main lamps
    {672, 118, kKeyboardRows},
    {27, 27, kKnobEditFrames},
    {27, 27, 3}, {27, 27, 4}, {27, 27, 11},                         // Edit select knobs
    {15, 21, 2}, {15, 27, 3},                                       // Edit slide switches
    kEditSwitchFormat, kEditSwitchFormat, kEditSwitchFormat, kEditSwitchFormat, kEditSwitchFormat,
    {9, 9, 4}, {9, 9, 16},                                          // Edit lamps
    {56, 16, kPressedStates}, {144, 36, kPressedStates},            // Edit logos
    {56, 16, kPressedStates}, {144, 36, kPressedStates},            // Global logos
}};

} // namespace sorrel::layout

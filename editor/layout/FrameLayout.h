// The editor window's layers, the footer, the tool tip, the controller-number displays,
// the program list and the about box.
#pragma once

#include "editor/layout/ControlPlaces.h"
#include "editor/layout/ImageTable.h"

#include <array>

namespace sorrel::layout {

inline constexpr Rect kWindow{0, 0, 792, 452};
inline constexpr Rect kPanelLayer{0, 0, 792, 452};
inline constexpr Rect kFooterLayer{0, 400, 792, 52};
inline constexpr Rect kToolTipLayer{218, 399, 300, 40};

namespace footer {

inline constexpr int kBackground = kImgCmnFooter;
inline constexpr int kFont = kImgCmnLcdCharBlack;
inline constexpr int kSecondFont = kImgCmnLcdCharBlackInvert;

// Positions are in footer coordinates; the program display's glass reaches 2 pixels around the
// fields, its bezel 1 more, which keeps it 2 pixels inside the window's bottom edge.
struct FieldPlace {
    Rect rect;
    int characters;
    int indexMinimum;
    int indexMaximum;
};

inline constexpr std::array<FieldPlace, 2> kFields = {{
    {{49, 38, 24, 9}, 4, 0, 31},  // program number
    {{73, 38, 96, 9}, 16, 0, 0},  // program name
}};
inline constexpr float kFieldCoarseStep = 0.15f;
inline constexpr float kFieldFineStep = 0.015f;
inline constexpr int kFieldFrameMargin = 2;

enum class ButtonAction { ShowMain, ShowEdit, ShowGlobal, ToggleList, Write, PreviousProgram, NextProgram };

struct ButtonPlace {
    int image;
    Rect rect;
    int frames; // the descriptor's frame count; the strip holds a pressed frame for each
    ButtonAction action;
};

inline constexpr std::array<ButtonPlace, 7> kButtons = {{
    {kImgCmnButtonMain, {475, 11, 37, 37}, 2, ButtonAction::ShowMain},
    {kImgCmnButtonEdit, {536, 11, 37, 37}, 2, ButtonAction::ShowEdit},
    {kImgCmnButtonGlobal, {597, 11, 37, 37}, 2, ButtonAction::ShowGlobal},
    {kImgCmnButtonProgList, {658, 11, 37, 37}, 2, ButtonAction::ToggleList},
    {kImgCmnButtonProgWrite, {719, 11, 37, 37}, 2, ButtonAction::Write},
    {kImgCmnButtonProgDec, {8, 37, 16, 10}, 1, ButtonAction::PreviousProgram},
    {kImgCmnButtonProgInc, {26, 37, 16, 10}, 1, ButtonAction::NextProgram},
}};

// The program menu opens over the name field, in window coordinates.
inline constexpr Point kProgramMenuAt{73, 438};
inline constexpr int kProgramMenuItems = 32;

} // namespace footer

namespace tooltip {

inline constexpr int kFont = kImgCmnLcdCharWhite;
// Opaque, so that a tip over a section title stays readable.
inline constexpr Argb kFill = 0xFF00004F;
inline constexpr Argb kOutline = 0xFFFFFFFF;
inline constexpr int kGlyphWidth = 6;
inline constexpr int kGlyphHeight = 9;
inline constexpr int kMargin = 3;
inline constexpr int kMaxCharacters = 32;

} // namespace tooltip

// The controller-number displays of the Main and Edit panels.
namespace display {

inline constexpr int kWidth = 16;
inline constexpr int kHeight = 11;
inline constexpr int kFont = kImgCmnLcdCharWhite;
inline constexpr int kCharacters = 2;
inline constexpr Point kTextOffset{2, 2};
inline constexpr Argb kOutline = 0xFFFFFFFF;
inline constexpr Argb kFill = 0x80000000;
inline constexpr Argb kLearnFill = 0x80FFFFFF;
inline constexpr int kBlinkPeriodMs = 500;

inline constexpr Rect rectAt(Point at) { return {at.x, at.y, kWidth, kHeight}; }

} // namespace display

namespace proglist {

inline constexpr int kFont = kImgCmnLcdCharWhite;
inline constexpr int kSecondImage = kImgCmnLcdCharBlack;
inline constexpr int kGlyphWidth = 6;
inline constexpr int kGlyphHeight = 9;
inline constexpr int kColumns = 4;
inline constexpr int kRows = 8;

// The list's frame holds the cells and, under them, the row of buttons with room to spare.
inline constexpr int kListLeft = (792 - 80 * kGlyphWidth - 80) / 2;
inline constexpr int kButtonTop = 178;
inline constexpr int kButtonsRight = 676;
inline constexpr int kButtonHeight = 11;
inline constexpr int kButtonPadding = 4; // to the frame's outer edge: 3 clear pixels and the line
inline constexpr Rect kList{kListLeft, 32, kButtonsRight + kButtonPadding - kListLeft,
                            kButtonTop + kButtonHeight + kButtonPadding - 32};
inline constexpr int kCellWidth = 20 * kGlyphWidth + 16;
inline constexpr int kCellHeight = kGlyphHeight + 8;

// The text of program i's cell; its box starts 8 pixels left of and 4 above the text.
inline constexpr Point cellText(int program)
{
    return {kList.x + 16 + (program / kRows) * kCellWidth, 40 + (program % kRows) * kCellHeight};
}
inline constexpr Rect cellBox(int program)
{
    return {cellText(program).x - 8, 36 + (program % kRows) * kCellHeight, kCellWidth, kCellHeight};
}

enum class ButtonAction { LoadBank, SaveBank, LoadProgram, SaveProgram, Ok, Cancel, Write };

// Index per mode: -1 hides the button, otherwise it is shown with that index (1 lit).
struct ButtonPlace {
    int image;
    Rect rect;
    int browseIndex;
    int writeIndex;
    ButtonAction action;
};

inline constexpr Rect buttonAt(int x) { return {x, kButtonTop, 55, kButtonHeight}; }
inline constexpr int kButtonFrames = 2;

inline constexpr std::array<ButtonPlace, 7> kButtons = {{
    {kImgCmnProgListButtonLoadBank, buttonAt(450), 0, -1, ButtonAction::LoadBank},
    {kImgCmnProgListButtonSaveBank, buttonAt(507), 0, -1, ButtonAction::SaveBank},
    {kImgCmnProgListButtonLoadProg, buttonAt(564), 0, -1, ButtonAction::LoadProgram},
    {kImgCmnProgListButtonSaveProg, buttonAt(621), 0, -1, ButtonAction::SaveProgram},
    {kImgCmnProgListButtonOk, buttonAt(564), -1, 0, ButtonAction::Ok},
    {kImgCmnProgListButtonCancel, buttonAt(621), -1, 0, ButtonAction::Cancel},
    {kImgCmnProgListButtonWrite, buttonAt(393), 0, 1, ButtonAction::Write},
}};

inline constexpr Argb kShade = 0xC0000000;
inline constexpr Argb kOutline = 0xFFFFFFFF;

} // namespace proglist

namespace about {

inline constexpr int kImage = kImgAboutBack;
inline constexpr Rect kBox{(792 - 500) / 2, (452 - 375) / 2, 500, 375};
inline constexpr Argb kShade = 0x80000000;
inline constexpr int kFont = kImgCmnLcdCharWhite;
inline constexpr int kGlyphWidth = 6;
// Version lines end at this x, in window coordinates.
inline constexpr int kTextRight = 634;
inline constexpr std::array<int, 3> kLineTops = {294, 304, 314};

} // namespace about

} // namespace sorrel::layout

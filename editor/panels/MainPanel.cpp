/*
 * Builds the main panel of the instrument, feeds what the user plays or presses to the plug-in
 * port, and shows the plug-in's state back on the controls. onCreate makes every control from the
 * main layout tables, binding each one so that moving it either sets a parameter or sends MIDI;
 * the wheels and keyboard send MIDI. setControlFromParameter, onProgramChanged and the note
 * callbacks carry changes from the plug-in back to the controls. idle drives the lamps and
 * displays and redraws marked controls, while drawBackground repaints everything. destroyControls
 * clears the bindings before it frees the controls they point to.
 */
#include "editor/panels/MainPanel.h"

#include "toolkit/controls/Keyboard.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/controls/Wheel.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Window.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/Frame.h"
#include "editor/layout/FrameLayout.h"
#include "editor/layout/KeyboardLayout.h"
#include "editor/frame/PanelControls.h"
#include "plugin/records/ParameterIndices.h"

#include <new>
#include <vector>

namespace sorrel::editor {

namespace L = sorrel::layout;
namespace M = sorrel::layout::mainpanel;

namespace {

// Frame offsets for the two sync lamps: a synced lamp draws from the frames after the unsynced
// ones.
constexpr int kLedMgSyncedFrames = 11;
constexpr int kLedArpSyncedFrames = 2;
// MIDI status bytes on the first channel (low nibble zero); controller 1 is the modulation wheel.
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr int kModulationController = 1;

// The keyboard's slices, keys and hit map as the control takes them; built once.
struct KeyboardTables {
    std::vector<sorrel::toolkit::KeyImage> images;
    std::vector<sorrel::toolkit::KeyboardKey> keys;
    std::vector<std::uint8_t> hitMap = L::keyboard::hitMap();

    // Each slice becomes a full-height image rectangle between its edges, and each key names its
    // one or two slices and the state bit that marks it pressed.
    KeyboardTables()
    {
        for (const L::keyboard::Slice& slice : L::keyboard::kSliceEdges)
            images.push_back({slice.left, 0, slice.right, L::keyboard::kHeight});
        for (const L::keyboard::Key& key : L::keyboard::keys())
            keys.push_back({key.firstSlice, key.secondSlice, key.stateBit, 0});
    }
};

// Built on the first call and shared by every main panel; the keyboard setup keeps raw pointers
// into these vectors, so they need static lifetime.
const KeyboardTables& keyboardTables()
{
    static const KeyboardTables tables;
    return tables;
}

} // namespace

MainPanel::MainPanel() = default;

MainPanel::~MainPanel() { destroyControls(); }

// The program number packs bank and slot: program 21 gives bank (21 >> 3) & 3 = 2 and slot 5. If
// any control fails, the ones already made are freed and creation fails.
bool MainPanel::onCreate()
{
    // The bank of the current program: the program switches then select within it.
    selectedBank_ = (port().currentProgram() >> 3) & 3;
    if (!createControls()) {
        destroyControls();
        return false;
    }
    if (port().assignmentsShown() == plugin::Visibility::Shown)
        showDisplays(true);
    return true;
}

// The controls leave the layer before they are freed, so the layer keeps no pointer to a freed
// control; closing is never refused.
bool MainPanel::canClose()
{
    setSuspended(true);
    removeAllControls();
    destroyControls();
    return true;
}

// Stops at the first control that cannot be made and leaves the rest unmade; onCreate then frees
// the partial set. Each control's table index becomes its number.
bool MainPanel::createControls()
{
    for (std::size_t k = 0; k < M::kKnobs.size(); ++k)
        if (!(knobs_[k] = makeKnob(M::kKnobs[k], M::kKnobStyle, static_cast<int>(k))))
            return false;
    for (std::size_t w = 0; w < M::kWheels.size(); ++w)
        if (!makeWheel(w))
            return false;
    for (std::size_t s = 0; s < M::kSelectKnobs.size(); ++s)
        if (!(selects_[s] = makeSelectKnob(M::kSelectKnobs[s], static_cast<int>(s))))
            return false;
    for (std::size_t s = 0; s < M::kSlideSwitches.size(); ++s)
        if (!(slides_[s] = makeSlideSwitch(M::kSlideSwitches[s], static_cast<int>(s))))
            return false;
    for (std::size_t s = 0; s < M::kSwitches.size(); ++s)
        if (!(switches_[s] = makeSwitch(M::kSwitches[s], L::kTagMainSwitch, static_cast<int>(s))))
            return false;
    for (std::size_t l = 0; l < M::kLeds.size(); ++l)
        if (!(leds_[l] = makeLed(M::kLeds[l], static_cast<int>(l))))
            return false;
    if (!makeKeyboard())
        return false;
    return makeDisplays(M::kDisplays, L::kImgPanelMain);
}

bool MainPanel::makeWheel(std::size_t w)
{
    const L::WheelPlace& place = M::kWheels[w];
    sorrel::toolkit::WheelSetup setup;
    setup.head = headAt(place.rect, imageAt(place.image));
    setup.frames = place.frames;
    setup.indexMin = place.indexMinimum;
    setup.indexMax = place.indexMaximum;
    setup.dragStep = place.dragStep;
    setup.springIndex = place.springIndex;
    setup.springReturn = place.springReturn;
    wheels_[w].reset(new (std::nothrow) sorrel::toolkit::Wheel);
    // A failed allocation, setup or add fails the whole panel.
    if (!wheels_[w] || !wheels_[w]->setup(&setup, tagOf(L::kTagWheel), static_cast<int>(w)) || !addPanelControl(wheels_[w].get()))
        return false;
    // A wheel plays MIDI: no tip and no menu, but Control-click reverts its parameter.
    bind(wheels_[w].get(), {{place.parameter, {}, false, true, false}, nullptr, [this, &place](std::int32_t value) {
                                // place refers to the static layout table, so the reference stays
                                // valid. A 14-bit bend splits into two 7-bit data bytes, low byte
                                // first: bend 8192 sends 0x00 then 0x40.
                                if (place.sends == L::WheelSends::PitchBend) {
                                    const int bend = pitchBendOf(value);
                                    sendMidi(kPitchBend, static_cast<std::uint8_t>(bend & 0x7F),
                                             static_cast<std::uint8_t>((bend >> 7) & 0x7F));
                                } else {
                                    sendMidi(kControlChange, kModulationController,
                                             static_cast<std::uint8_t>(modulationOf(value)));
                                }
                            }});
    return true;
}

bool MainPanel::makeKeyboard()
{
    const KeyboardTables& tables = keyboardTables();
    sorrel::toolkit::KeyboardSetup keyboard;
    keyboard.head = headAt(M::kKeyboard.rect, imageAt(M::kKeyboard.image));
    keyboard.hitMap = tables.hitMap.data();
    keyboard.keys = M::kKeyboard.keys;
    keyboard.images = static_cast<int>(tables.images.size());
    keyboard.imageTable = tables.images.data();
    keyboard.keyTable = tables.keys.data();
    keyboard.lowestKey = M::kKeyboard.lowestNote;
    keyboard_.reset(new (std::nothrow) sorrel::toolkit::Keyboard);
    if (!keyboard_ || !keyboard_->setup(&keyboard, tagOf(L::kTagKeyboard), 0) || !addPanelControl(keyboard_.get()))
        return false;
    // No parameter, so the keyboard gets no tip, menu or revert. A release sends a note-on with
    // velocity 0, which MIDI treats as note-off.
    bind(keyboard_.get(), {{-1, {}, false, true}, nullptr, [this](std::int32_t value) {
                               const auto note = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) &
                                                                           ~sorrel::toolkit::Control::kPressed);
                               // The value carries the note plus the pressed flag; notes above the
                               // MIDI range are dropped.
                               if (note <= 127)
                                   sendMidi(kNoteOn, static_cast<std::uint8_t>(note), pressed(value) ? 127 : 0);
                           }});
    return true;
}

// Bindings are keyed by raw control pointers, so they are cleared before any control is freed.
void MainPanel::destroyControls()
{
    forgetBindings();
    resetAll(knobs_, wheels_, selects_, slides_, switches_, leds_);
    keyboard_.reset();
    destroyDisplays();
}

void MainPanel::sendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    port().playMidi(status, data1, data2);
}

// The user moves a control.

void MainPanel::pressSwitch(int s)
{
    const L::SwitchPlace& place = M::kSwitches[static_cast<std::size_t>(s)];
    // Program switches choose within the selected bank: bank 2, argument 5 selects program 21.
    // Choosing a program also turns off a lit write-list switch.
    switch (place.action) {
    case L::SwitchAction::SelectBank:
        selectBank(place.argument);
        break;
    case L::SwitchAction::OpenWriteList:
        // The write-list switch stays lit until a program switch is pressed.
        switches_[static_cast<std::size_t>(s)]->setIndex(1, toolkit::Dirty::Mark);
        editor_->views().openProgList(1);
        break;
    case L::SwitchAction::SelectProgram:
        port().selectProgram(selectedBank_ * 8 + place.argument);
        for (std::size_t w = 0; w < M::kSwitches.size(); ++w)
            if (M::kSwitches[w].action == L::SwitchAction::OpenWriteList)
                switches_[w]->setIndex(0, toolkit::Dirty::Mark);
        break;
    case L::SwitchAction::ContextMenu:
        editor_->menus().showContextMenu(M::kContextMenuAt.x, M::kContextMenuAt.y);
        break;
    default:
        pressSharedSwitch(place);
        break;
    }
}

// Only relights the bank switches; no program is selected until a program switch is pressed.
void MainPanel::selectBank(int bank)
{
    if (bank == selectedBank_)
        return;
    for (std::size_t s = 0; s < M::kSwitches.size(); ++s) {
        const L::SwitchPlace& place = M::kSwitches[s];
        if (place.action == L::SwitchAction::SelectBank)
            switches_[s]->setIndex(place.argument == bank ? 1 : 0, toolkit::Dirty::Mark);
    }
    selectedBank_ = bank;
}

// program is the slot within the bank (0 to 7); exactly the matching program switch lights.
void MainPanel::lightProgram(int program)
{
    litProgram_ = program;
    for (std::size_t s = 0; s < M::kSwitches.size(); ++s) {
        const L::SwitchPlace& place = M::kSwitches[s];
        if (place.action == L::SwitchAction::SelectProgram)
            switches_[s]->setIndex(place.argument == program ? 1 : 0, toolkit::Dirty::Mark);
    }
}

// Without Control held, or on the keyboard, the click goes on to the control. Otherwise the bound
// parameter reverts and the method reports the click as handled.
bool MainPanel::onPreLButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers modifiers)
{
    if ((modifiers & sorrel::toolkit::kControl) == 0 || control == keyboard_.get())
        return false;
    // Control-click puts back what the program holds; the knobs that follow their
    // tempo sync revert their free-running parameter.
    revert(bindingOf(control).parameter);
    return true;
}

bool MainPanel::onPreMouseMove(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers)
{
    const Binding binding = bindingOf(control);
    // Controls bound to a parameter always show the hand. On the keyboard, the hand shows only
    // over a key, whatever the binding says.
    bool hand = binding.parameter >= 0 || binding.hand;
    if (control == keyboard_.get())
        hand = keyboard_->keyAt(x, y) != sorrel::toolkit::Keyboard::kNoKey;
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get())
        mouse->setCursor(hand ? kHandCursor : kArrowCursor);
    // A binding with showsTip off, like the wheels', passes -1 so no parameter is named in the
    // tip.
    const int parameter = binding.showsTip ? parameterOfControl(control) : -1;
    moveParameterTip(binding.tip.x, binding.tip.y);
    showParameterTip(parameter);
    return false;
}

// The plug-in moved something.

void MainPanel::setControlFromParameter(int index, float value, toolkit::Dirty markDirty)
{
    // Runs first so that the sync flags are current before the knob loop below asks
    // activeParameter which parameter each knob shows.
    followTempoSync(index, value, M::kKnobs, knobs_, markDirty, [](std::size_t k, int, float shown) {
        return knobPosition(shown, M::kKnobs[k].indexMaximum + 1);
    });
    // A knob with indexMaximum 63 gets 64 frames, and the value is placed among them.
    for (std::size_t k = 0; k < M::kKnobs.size(); ++k)
        if (activeParameter(M::kKnobs[k]) == index)
            knobs_[k]->setIndex(knobPosition(value, M::kKnobs[k].indexMaximum + 1), markDirty);
    for (std::size_t s = 0; s < M::kSelectKnobs.size(); ++s)
        if (M::kSelectKnobs[s].parameter == index)
            selects_[s]->setIndex(stepPosition(value, M::kSelectKnobs[s].positions), markDirty);
    for (std::size_t s = 0; s < M::kSlideSwitches.size(); ++s) {
        const L::SlideSwitchPlace& place = M::kSlideSwitches[s];
        if (place.parameter == index)
            slides_[s]->setIndex(place.onOff ? (isOn(value) ? 1 : 0) : stepPosition(value, place.positions), markDirty);
    }
    for (std::size_t w = 0; w < M::kWheels.size(); ++w)
        if (M::kWheels[w].parameter == index)
            wheels_[w]->setIndex(knobPosition(value, M::kWheels[w].indexMaximum + 1), markDirty);
    showSwitches(M::kSwitches, switches_, index, value, markDirty);
    // The effect speed's name follows the effect mode.
    if (index == sorrel::kParamFxMode && editor_->tip().getShownParameter() == sorrel::kParamFxSpeed)
        showParameterTip(sorrel::kParamFxSpeed);
    // Refreshes an open tip whose parameter just changed, so its text shows the new value.
    if (index == editor_->tip().getShownParameter())
        showParameterTip(index);
}

void MainPanel::onProgramChanged(int program)
{
    // Program 21 selects bank 2 and lights slot 5.
    selectBank((program >> 3) & 3);
    lightProgram(program & 7);
}

void MainPanel::onNoteOn(int note, int velocity)
{
    // A note-on with zero velocity is a note-off, as in MIDI.
    if (velocity <= 0) {
        onNoteOff(note);
        return;
    }
    keyboard_->setIndex(static_cast<std::int32_t>(static_cast<std::uint32_t>(note) | sorrel::toolkit::Control::kPressed), toolkit::Dirty::Mark);
}

void MainPanel::onNoteOff(int note)
{
    // A key held by another source (MIDI and the mouse) stays lit.
    if (port().heldCount(note) == 0)
        keyboard_->setIndex(note, toolkit::Dirty::Mark);
}

void MainPanel::onAllNotesReset()
{
    // Each note goes through onNoteOff, so keys still held by another source stay lit.
    for (int note = 0; note < 128; ++note)
        onNoteOff(note);
}

// Idle and drawing.

void MainPanel::idle(int elapsedMs)
{
    // Frames are composed from the sync flag and lamp level. A synced modulation lamp draws frame
    // 11 plus its level's position among 11 frames; the arpeggiator lamp uses 0 or 1, plus 2 when
    // synced.
    hideTipOutside();
    const auto [mgLamp, arpLamp] = port().lampLevels();
    leds_[1]->setIndex((mgSync_ ? kLedMgSyncedFrames : 0) + knobPosition(mgLamp, kLedMgSyncedFrames), toolkit::Dirty::Mark);
    leds_[0]->setIndex((arpSync_ ? kLedArpSyncedFrames : 0) + (isOn(arpLamp) ? 1 : 0), toolkit::Dirty::Mark);
    tickDisplays(elapsedMs);
    // Draws the controls marked dirty here and elsewhere since the last idle.
    updateChangedControls();
}

void MainPanel::drawBackground()
{
    // Rebuilds every control's state from the port and then redraws all of them.
    drawPicture(L::kImgPanelMain);
    for (int key = 0; key < L::keyboard::kKeys; ++key) {
        const int note = M::kKeyboard.lowestNote + key;
        const bool held = port().heldCount(note) > 0;
        // Left unmarked because every control is updated unconditionally at the end.
        keyboard_->setIndex(held ? static_cast<std::int32_t>(static_cast<std::uint32_t>(note) | sorrel::toolkit::Control::kPressed) : note,
                            toolkit::Dirty::Leave);
    }
    loadDisplayTexts();
    const int program = port().currentProgram();
    for (std::size_t s = 0; s < M::kSwitches.size(); ++s) {
        const L::SwitchPlace& place = M::kSwitches[s];
        if (place.action == L::SwitchAction::SelectBank)
            switches_[s]->setIndex(place.argument == selectedBank_ ? 1 : 0, toolkit::Dirty::Leave);
    }
    // Unlike the steps above, this marks the program switches dirty; they are redrawn along with
    // the rest anyway.
    lightProgram(program & 7);
    for (sorrel::toolkit::Control* control : getControls())
        control->update(toolkit::Update::Always, toolkit::Paint::Later);
}

} // namespace sorrel::editor

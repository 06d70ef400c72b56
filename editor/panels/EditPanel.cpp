/*
 * Builds and runs the Edit panel on top of the shared instrument panel. createControls makes every
 * knob, selector, slide, switch, lamp, LCD field and controller display from the Edit layout
 * tables, each bound to its parameter, and createMenus fills the base-note and source pop-ups.
 * User moves travel through the bound callbacks, the menus and typed numbers to the plug-in port.
 * Values from the plug-in arrive at setControlFromParameter and setControlFromGlobal, which set
 * the matching controls, while idle refreshes the tempo lamps and flushes changed controls.
 * canClose tears everything down, and onCreate does the same when any step fails.
 */
#include "editor/panels/EditPanel.h"

#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/Frame.h"
#include "editor/frame/PanelControls.h"
#include "editor/panels/TypedNumber.h"
#include "plugin/records/ControllerNames.h"
#include "plugin/records/GlobalSettings.h"
#include "plugin/records/ParameterIndices.h"

#include <algorithm>
#include <new>

namespace sorrel::editor {

namespace L = sorrel::layout;
namespace E = sorrel::layout::editpanel;

namespace {

// The MG lamp has 8 level frames per sync state and the arpeggiator lamp 2 (off and on); idle
// stacks a second set after them for the synced state.
constexpr int kMgLampLevels = 8;
constexpr int kArpLampLevels = 2;
// Arp Times' knob index runs from 0 to 1000 whatever its layout entry says.
constexpr int kArpTimesMaximum = 1000;
// The assignable controllers' global settings, and the source menu's items for them.
constexpr int kFirstAssignSource = 5;
// A global assign value is read as one of 128 positions, giving controller numbers 0 to 127.
constexpr int kControllers = 128;
// The LCD fields' caret on their light glass.
constexpr std::uint32_t kCaretColour = 0xFF000000u;
// Offsets of the tip from a control's anchor, by kind.
constexpr L::Point kKnobTip{30, 0};
constexpr L::Point kSlideTip{35, 0};
constexpr L::Point kLedTip{20, 0};
// Switches and fields put their tip 25 pixels above their anchor, while the other kinds put it to
// the right.
constexpr L::Point kAboveTip{0, -25};

L::Point offset(L::Point at, L::Point by) { return {at.x + by.x, at.y + by.y}; }

// The knob's place for a parameter value; Arp Times rounds from its top end.
std::int32_t knobIndex(std::size_t k, int parameter, float value)
{
    if (parameter == sorrel::kParamArpTimes)
        return kArpTimesMaximum - knobPosition(1.0f - value, kArpTimesMaximum + 1);
    return knobPosition(value, E::kKnobs[k].indexMaximum + 1);
}

} // namespace

EditPanel::EditPanel() = default;

EditPanel::~EditPanel() { destroyControls(); }

bool EditPanel::onCreate()
{
    // If any step fails, both menus and all controls go, and the controls leave the panel before
    // destroyControls frees them.
    if (!createControls() || !createMenus()) {
        baseNoteMenu_.destroy();
        sourceMenu_.destroy();
        removeAllControls();
        destroyControls();
        return false;
    }
    // Displays are added hidden, and they appear here only if assignments are being shown.
    if (port().assignmentsShown() == plugin::Visibility::Shown)
        showDisplays(true);
    return true;
}

bool EditPanel::canClose()
{
    // Suspends the panel before any control is freed; the panel always agrees to close.
    setSuspended(true);
    baseNoteMenu_.destroy();
    sourceMenu_.destroy();
    removeAllControls();
    destroyControls();
    return true;
}

// Stops at the first failure and returns false, leaving what was made for onCreate to remove. Each
// control's number is its index in its layout table, which pressSwitch and the callbacks read
// back.
bool EditPanel::createControls()
{
    const int panel = L::kImgPanelEdit;
    for (std::size_t k = 0; k < E::kKnobs.size(); ++k)
        if (!(knobs_[k] = makeKnob(E::kKnobs[k], E::kKnobStyle, static_cast<int>(k), panel, kKnobTip)))
            return false;
    for (std::size_t s = 0; s < E::kSelectKnobs.size(); ++s)
        if (!(selects_[s] = makeSelectKnob(E::kSelectKnobs[s], static_cast<int>(s), panel, kKnobTip)))
            return false;
    for (std::size_t s = 0; s < E::kSlideSwitches.size(); ++s)
        if (!(slides_[s] = makeSlideSwitch(E::kSlideSwitches[s], static_cast<int>(s), panel, kSlideTip)))
            return false;
    for (std::size_t s = 0; s < E::kSwitches.size(); ++s)
        if (!(switches_[s] = makeSwitch(E::kSwitches[s], L::kTagEditSwitch, static_cast<int>(s), panel, kAboveTip)))
            return false;
    for (std::size_t l = 0; l < E::kLeds.size(); ++l)
        if (!(leds_[l] = makeLed(E::kLeds[l], static_cast<int>(l), panel, kLedTip)))
            return false;
    for (std::size_t f = 0; f < E::kTextFields.size(); ++f)
        if (!makeField(f))
            return false;
    return makeDisplays(E::kDisplays, panel);
}

bool EditPanel::makeField(std::size_t f)
{
    const E::TextFieldPlace& place = E::kTextFields[f];
    sorrel::toolkit::EditTextSetup setup;
    // The field's head draws the black LCD font over the Edit panel image.
    setup.head = headOver(place.rect, imageAt(L::kImgCmnLcdCharBlack), imageAt(L::kImgPanelEdit));
    setup.characters = place.characters;
    setup.indexMin = place.indexMinimum;
    setup.indexMax = place.indexMaximum;
    setup.dragStep = 0;
    setup.caretColour = kCaretColour;
    fields_[f].reset(new (std::nothrow) sorrel::toolkit::EditText);
    if (!fields_[f] || !fields_[f]->setupFramed(&setup, tagOf(L::kTagTextField), static_cast<int>(f)) ||
        !addPanelControl(fields_[f].get()))
        return false;
    fields_[f]->setFocusFrameColour(0);
    // Only typing fields take text, limited to the typing characters and to as many characters as
    // the field shows.
    fields_[f]->setEditable(place.typing);
    if (place.typing) {
        fields_[f]->getEngine().setAllowedChars(E::kTypingCharacters);
        fields_[f]->getEngine().setMaxLength(place.characters);
    }
    // The base notes alone offer the control change menu; the voice counts take typing.
    Bound bound;
    // f <= kArpBaseNote holds only for the two base-note fields, so only they get the control
    // change menu on right-click.
    bound.binding = {place.parameter, offset({place.rect.x, place.rect.y}, kAboveTip), f <= kArpBaseNote};
    if (place.typing)
        bound.moved = [this, f](std::int32_t value) {
            const int most = E::kTextFields[f].indexMaximum;
            if (value != countOf(editor_->parameterValue(E::kTextFields[f].parameter), most))
                setCount(static_cast<int>(f), value);
        };
    bind(fields_[f].get(), std::move(bound));
    return true;
}

int EditPanel::fieldOf(const sorrel::toolkit::Control* control) const
{
    for (std::size_t f = 0; f < fields_.size(); ++f)
        if (fields_[f].get() == control)
            return static_cast<int>(f);
    return -1;
}

bool EditPanel::createMenus()
{
    if (!baseNoteMenu_.create() || !sourceMenu_.create())
        return false;
    // Item ids run from 1, and each item's text is the parameter's own text for that position's
    // value, so the menus read like the fields.
    for (int item = 0; item < E::kBaseNoteItems; ++item) {
        const float value = positionValue(item, E::kBaseNoteItems);
        if (!baseNoteMenu_.insertItem(-1, item + 1, displayText(sorrel::kParamMgBaseNote, value).c_str(), 0))
            return false;
    }
    for (int item = 0; item < E::kSourceItems; ++item) {
        const float value = positionValue(item, E::kSourceItems);
        if (!sourceMenu_.insertItem(-1, item + 1, displayText(sorrel::kParamExtMod1Source, value).c_str(), 0))
            return false;
    }
    return true;
}

void EditPanel::destroyControls()
{
    // Bindings go first because they hold raw pointers to the controls freed next.
    forgetBindings();
    resetAll(knobs_, selects_, slides_, switches_, leds_, fields_);
    destroyDisplays();
}

std::string EditPanel::displayText(int parameter, float value)
{
    return port().formatParameter(parameter, value);
}

// The user moves a control.

void EditPanel::pressSwitch(int s)
{
    const L::SwitchPlace& place = E::kSwitches[static_cast<std::size_t>(s)];
    switch (place.action) {
    // The logos open the editor's context menu at a fixed point; every other action goes to the
    // shared handling.
    case L::SwitchAction::ContextMenu:
        editor_->menus().showContextMenu(E::kContextMenuAt.x, E::kContextMenuAt.y);
        break;
    default:
        pressSharedSwitch(place);
        break;
    }
}

// Counts start at 1, so position 0 of most positions is count 1, and setCount maps back with
// positionValue(count - 1, indexMaximum).
int EditPanel::countOf(float value, int most) { return knobPosition(value, most) + 1; }

void EditPanel::setCount(int field, int count)
{
    const E::TextFieldPlace& place = E::kTextFields[static_cast<std::size_t>(field)];
    setUnautomated(place.parameter, positionValue(count - 1, place.indexMaximum));
    showParameterTip(place.parameter);
}

void EditPanel::onTextChanged(sorrel::toolkit::Control* control, const char* text)
{
    const int f = fieldOf(control);
    if (f < 0 || !E::kTextFields[static_cast<std::size_t>(f)].typing)
        return;
    const auto n = static_cast<std::size_t>(f);
    // Text that is no number changes nothing; numbers out of range are clamped.
    const std::optional<double> typed = readTypedNumber(text);
    if (!typed)
        return;
    const int most = E::kTextFields[n].indexMaximum;
    // Typed 3.7 becomes 3, 0 becomes 1 and 99 becomes most, because the cast truncates after
    // clamping.
    const int count = static_cast<int>(std::clamp(*typed, 1.0, static_cast<double>(most)));
    if (count != countOf(editor_->parameterValue(E::kTextFields[n].parameter), most))
        setCount(static_cast<int>(n), count);
}

bool EditPanel::onPreLButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers modifiers)
{
    // Returning true keeps the control from acting on the click.
    if ((modifiers & sorrel::toolkit::kControl) != 0) {
        // Control-click puts back what the program holds.
        revert(parameterOfControl(control));
        return true;
    }
    if (const int f = fieldOf(control); f >= 0 && E::kTextFields[static_cast<std::size_t>(f)].menu) {
        openFieldMenu(f);
        return true;
    }
    return false;
}

void EditPanel::openFieldMenu(int f)
{
    const E::TextFieldPlace& place = E::kTextFields[static_cast<std::size_t>(f)];
    // Fields 0 and 1 are the base notes; the other fields with a menu are the sources.
    const bool baseNote = f <= kArpBaseNote;
    sorrel::toolkit::PopupMenu& menu = baseNote ? baseNoteMenu_ : sourceMenu_;
    const int items = baseNote ? E::kBaseNoteItems : E::kSourceItems;
    // The item matching the stored value is checked before the menu opens.
    const int current = knobPosition(editor_->parameterValue(place.parameter), items);
    for (int item = 0; item < items; ++item)
        menu.checkItem(item, item == current);
    editor_->menus().setOpenMenu(&menu);
    const int chosen = menu.show(place.rect.x, place.rect.y, editor_->getNativeWindow());
    editor_->menus().clearOpenMenu();
    // A negative or out-of-range result, or the item already chosen, changes nothing. Base notes
    // are sent as automation, while sources are set unautomated and show no tip.
    if (chosen < 0 || chosen >= items || chosen == current)
        return;
    if (baseNote)
        port().automateParameter(place.parameter, positionValue(chosen, items));
    else
        setUnautomated(place.parameter, positionValue(chosen, items));
}

bool EditPanel::onPreMouseMove(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    const Binding binding = bindingOf(control);
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get())
        mouse->setCursor(binding.parameter >= 0 || binding.hand ? kHandCursor : kArrowCursor);
    moveParameterTip(binding.tip.x, binding.tip.y);
    showParameterTip(parameterOfControl(control));
    return false;
}

// The plug-in moved something.

void EditPanel::setControlFromParameter(int index, float value, toolkit::Dirty markDirty)
{
    // followTempoSync runs before the loops. The knob loop then sets only knobs whose active
    // parameter is index, so a tempo-paired knob ignores the parameter it is not driving.
    followTempoSync(index, value, E::kKnobs, knobs_, markDirty, knobIndex);
    for (std::size_t k = 0; k < E::kKnobs.size(); ++k)
        if (activeParameter(E::kKnobs[k]) == index)
            knobs_[k]->setIndex(knobIndex(k, index, value), markDirty);
    for (std::size_t s = 0; s < E::kSelectKnobs.size(); ++s)
        if (E::kSelectKnobs[s].parameter == index)
            selects_[s]->setIndex(knobPosition(value, E::kSelectKnobs[s].positions), markDirty);
    for (std::size_t s = 0; s < E::kSlideSwitches.size(); ++s)
        if (E::kSlideSwitches[s].parameter == index)
            slides_[s]->setIndex(knobPosition(value, E::kSlideSwitches[s].positions), markDirty);
    showSwitches(E::kSwitches, switches_, index, value, markDirty);
    for (std::size_t f = 0; f < E::kTextFields.size(); ++f)
        if (E::kTextFields[f].parameter == index)
            showFieldText(static_cast<int>(f), value);
    // The effect speed's name follows the effect mode.
    if (index == sorrel::kParamFxMode && editor_->tip().getShownParameter() == sorrel::kParamFxSpeed)
        showParameterTip(sorrel::kParamFxSpeed);
    if (index == editor_->tip().getShownParameter())
        showParameterTip(index);
}

void EditPanel::showFieldText(int f, float value)
{
    const E::TextFieldPlace& place = E::kTextFields[static_cast<std::size_t>(f)];
    sorrel::toolkit::EditText& field = *fields_[static_cast<std::size_t>(f)];
    const std::string text = displayText(place.parameter, value);
    // Voice counts set the field's index and pad their text with a space on each side; other
    // fields show the formatted text alone. Both kinds always mark the field dirty, whatever
    // markDirty says.
    if (place.shows == E::FieldShows::Count) {
        field.setIndex(countOf(value, place.indexMaximum), toolkit::Dirty::Mark);
        field.setText((" " + text + " ").c_str(), toolkit::Dirty::Mark);
    } else {
        field.setText(text.c_str(), toolkit::Dirty::Mark);
    }
}

void EditPanel::setControlFromGlobal(int index, float value)
{
    // Only the assignable-controller globals matter here.
    if (index < sorrel::kGlobalAssignController || index >= sorrel::kGlobalAssignController + sorrel::kAssignableControllers)
        return;
    const int controller = knobPosition(value, kControllers);
    // For example, global kGlobalAssignController + 1 renames source menu item 6.
    sourceMenu_.setItemText(kFirstAssignSource + index - sorrel::kGlobalAssignController, sorrel::shortControllerName(controller));
    // A source field may name that controller.
    for (int f = kSource1; f <= kSource2; ++f)
        showFieldText(f, editor_->parameterValue(E::kTextFields[static_cast<std::size_t>(f)].parameter));
}

// Idle and drawing.

void EditPanel::idle(int elapsedMs)
{
    hideTipOutside();
    const auto [mgLamp, arpLamp] = port().lampLevels();
    for (std::size_t l = 0; l < E::kLeds.size(); ++l) {
        // For the MG lamp, sync adds 8 and then the level adds 0 to 7, so synced level 3 is frame
        // 11. For the arpeggiator lamp, sync adds 2 and being lit adds 1, giving frames 0 to 3.
        const std::int32_t frame = E::kLeds[l].shows == L::LampSource::Modulation
                                       ? (mgSync_ ? kMgLampLevels : 0) + knobPosition(mgLamp, kMgLampLevels)
                                       : (arpSync_ ? kArpLampLevels : 0) + (isOn(arpLamp) ? 1 : 0);
        leds_[l]->setIndex(frame, toolkit::Dirty::Mark);
    }
    tickDisplays(elapsedMs);
    // Every field gets its idle tick, and updateChangedControls comes last so the marks made above
    // are drawn.
    for (auto& field : fields_)
        field->onIdle();
    updateChangedControls();
}

void EditPanel::drawBackground()
{
    // The panel picture is drawn first; then the display texts are reloaded and every control is
    // repainted over it.
    drawPicture(L::kImgPanelEdit);
    loadDisplayTexts();
    for (sorrel::toolkit::Control* control : getControls())
        control->update(toolkit::Update::Always, toolkit::Paint::Later);
}

} // namespace sorrel::editor

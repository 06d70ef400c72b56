/*
 * Shared base of the instrument panels: it builds controls from layout places, keeps a binding for
 * each and routes their moves to the plug-in port. Each make call creates a control through made,
 * adds it to the panel and stores a Bound in bound_. The Bound holds the parameter, the tip point,
 * the menu and hand flags, the knob place and a moved callback, and onValueChanged, the mouse
 * hooks and the menus look controls up there. Controller number displays show each parameter's
 * assigned controller, blink while learn targets it and take the next received controller through
 * onControllerReceived. Knobs with a tempo pair follow arpSync_ or mgSync_ to choose which
 * parameter they drive.
 */
#include "editor/panels/InstrumentPanel.h"

#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/ControllerNumberDisplay.h"
#include "editor/frame/Frame.h"
#include "editor/layout/FrameLayout.h"
#include "editor/frame/PanelControls.h"

#include <cstdio>
#include <new>
#include <utility>

namespace sorrel::editor {

namespace L = sorrel::layout;

namespace {

// Only controllers 0 to 95 can be assigned or shown; anything else is shown as dashes.
constexpr int kLastMappedParameter = 95;
// This value is sent to the port to clear a parameter's controller.
constexpr int kUnassigned = 255;
constexpr int kKeyAssignSteps = 3; // Chord, Unison, Poly

// Sets a new control up and adds it; null when either fails.
template <typename Control, typename Setup, typename Add>
std::unique_ptr<Control> made(const Setup& setup, std::uint32_t tag, int number, Add add)
{
    // When setup or add fails, the control is freed through the unique_ptr, so a null return owns
    // nothing.
    std::unique_ptr<Control> control(new (std::nothrow) Control);
    if (!control || !control->setup(&setup, tagOf(tag), number) || !add(control.get()))
        return nullptr;
    return control;
}

L::Point shifted(L::Point at, L::Point by) { return {at.x + by.x, at.y + by.y}; }

} // namespace

void InstrumentPanel::bind(const sorrel::toolkit::Control* control, Bound bound)
{
    // Bindings are only appended, so a control bound twice is looked up by its first binding.
    bound_.emplace_back(control, std::move(bound));
}

const InstrumentPanel::Bound* InstrumentPanel::boundOf(const sorrel::toolkit::Control* control) const
{
    // A linear scan in which the first pair holding the control wins.
    for (const auto& [bound, row] : bound_)
        if (bound == control)
            return &row;
    return nullptr;
}

InstrumentPanel::Binding InstrumentPanel::bindingOf(const sorrel::toolkit::Control* control) const
{
    // A null control gives a default Binding, and a control without a binding gives parameter -1.
    if (control == nullptr)
        return {};
    const Bound* bound = boundOf(control);
    return bound != nullptr ? bound->binding : Binding{-1, {}, false, false};
}

int InstrumentPanel::parameterOfControl(const sorrel::toolkit::Control* control) const
{
    const Bound* bound = control != nullptr ? boundOf(control) : nullptr;
    // Knobs report their active parameter, which switches with tempo sync; other controls report
    // their bound parameter.
    if (bound != nullptr && bound->knob != nullptr)
        return activeParameter(*bound->knob);
    return bindingOf(control).parameter;
}

void InstrumentPanel::onValueChanged(sorrel::toolkit::Control* control, std::int32_t value)
{
    const Bound* bound = boundOf(control);
    if (bound != nullptr && bound->moved)
        bound->moved(value);
}

bool InstrumentPanel::onControlRButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers)
{
    const Binding binding = bindingOf(control);
    // Only controls with the menu flag and a parameter open the control change menu, and false
    // lets other controls handle the click. For example, a click at x 5 in a control 43 pixels
    // into a panel whose left is 100 opens the menu at 148.
    if (!binding.menu || binding.parameter < 0)
        return false;
    // The click comes in the control's coordinates; the menu opens in the window's, where it was.
    runControlChangeMenu(parameterOfControl(control), getRect().left + control->getRect().left + x,
                         getRect().top + control->getRect().top + y);
    return true;
}

void InstrumentPanel::setDisplayText(int display, int controller)
{
    ControllerNumberDisplay* shown = displayAt(display);
    if (shown == nullptr)
        return;
    char text[4] = "--";
    // Controllers show as two digits with a leading zero, so controller 7 shows 07. Negative
    // numbers, 255 and anything above 95 leave the dashes; the four bytes hold two digits and the
    // terminator.
    if (controller >= 0 && controller <= kLastMappedParameter)
        std::snprintf(text, sizeof text, "%02d", controller);
    shown->setText(text, toolkit::Dirty::Mark);
}

// A controller serves one parameter, so a new assignment may take it from
// another display: all of them are read again.
void InstrumentPanel::onControllerAssigned(int, int) { loadDisplayTexts(); }

void InstrumentPanel::loadDisplayTexts()
{
    // Each display asks the port for its parameter's controller.
    for (int display = 0; display < displayCount(); ++display) {
        const int parameter = displayParameter(display);
        setDisplayText(display, port().controllerFor(parameter));
    }
}

void InstrumentPanel::showControllerAssignments()
{
    Panel::showControllerAssignments();
    showDisplays(true);
}

void InstrumentPanel::hideControllerAssignments()
{
    Panel::hideControllerAssignments();
    showDisplays(false);
}

void InstrumentPanel::showDisplays(bool shown)
{
    for (int display = 0; display < displayCount(); ++display) {
        if (ControllerNumberDisplay* control = displayAt(display)) {
            // Hiding spares a display that is learning (index 1), so it keeps blinking.
            if (shown || control->getIndex() == 1)
                control->show(toolkit::Dirty::Mark);
            else
                control->hide(toolkit::Dirty::Mark);
            control->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
        }
    }
}

// Every display of the parameter learns (blinks); the one learning before stops.
void InstrumentPanel::setLearnTarget(int parameter)
{
    // Any display that is learning now is stopped and, if assignments are hidden, hidden again.
    const bool shown = port().assignmentsShown() == plugin::Visibility::Shown;
    for (int display = 0; display < displayCount(); ++display) {
        ControllerNumberDisplay* control = displayAt(display);
        if (control == nullptr || control->getIndex() != 1)
            continue;
        control->setIndex(0, toolkit::Dirty::Mark);
        if (!shown)
            control->hide(toolkit::Dirty::Mark);
        control->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
    }
    // The field is cleared before the base call; with parameter < 0, learning simply stops.
    learningDisplay_ = -1;
    Panel::setLearnTarget(parameter);
    if (parameter < 0)
        return;
    // Every display of the parameter gets the current text, is shown and blinks, and
    // learningDisplay_ ends on the last of them.
    for (int display = 0; display < displayCount(); ++display) {
        ControllerNumberDisplay* control = displayAt(display);
        if (control == nullptr || displayParameter(display) != parameter)
            continue;
        setDisplayText(display, port().controllerFor(parameter));
        control->show(toolkit::Dirty::Mark);
        control->setIndex(1, toolkit::Dirty::Mark);
        control->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
        learningDisplay_ = display;
    }
}

void InstrumentPanel::onControllerReceived(int controller, int)
{
    // Nothing happens unless a display is learning and the controller is within 0 to 95.
    if (learningDisplay_ < 0 || controller < 0 || controller > kLastMappedParameter)
        return;
    // The parameter is read before setLearnTarget(-1) resets learningDisplay_ to -1.
    const int parameter = displayParameter(learningDisplay_);
    setLearnTarget(-1);
    // The plug-in reports the assignment back, which sets the texts.
    port().assignController(parameter, controller);
}

void InstrumentPanel::runControlChangeMenu(int parameter, int x, int y)
{
    const bool learning = parameter == getLearnTarget();
    const int assigned = port().controllerFor(parameter);
    sorrel::toolkit::PopupMenu* menu = editor_->menus().prepareControlChangeMenu(assigned, learning);
    editor_->menus().setOpenMenu(menu);
    // Adding 1 turns the zero-based result into a menu id so the FrameMenus ids can be compared.
    const int chosen = menu->show(x, y, editor_->getNativeWindow()) + 1;
    editor_->menus().clearOpenMenu();
    // Learn starts learning this parameter, or stops it if the parameter was already the target.
    if (chosen == FrameMenus::kLearn) {
        setLearnTarget(learning ? -1 : parameter);
        return;
    }
    // Only None and the controller ids go on; any other result returns without a change.
    if (chosen != FrameMenus::kControllerNone &&
        (chosen < FrameMenus::kFirstController || chosen > FrameMenus::kFirstController + kLastMappedParameter))
        return;
    // Picking a controller or None ends learning of this parameter.
    if (learning)
        setLearnTarget(-1);
    port().assignController(parameter, chosen == FrameMenus::kControllerNone ? kUnassigned : chosen & 0xFF);
}

int InstrumentPanel::displayParameter(int display) const
{
    // Out-of-range display numbers give -1 here and null in displayAt rather than indexing the
    // arrays.
    return display >= 0 && display < displayCount() ? displayPlaces_[static_cast<std::size_t>(display)].parameter : -1;
}

ControllerNumberDisplay* InstrumentPanel::displayAt(int display) const
{
    return display >= 0 && display < displayCount() ? displays_[static_cast<std::size_t>(display)].get() : nullptr;
}

bool InstrumentPanel::makeDisplays(std::span<const L::DisplayPlace> places, int panelImage)
{
    // displayPlaces_ is a span that views places, so they must outlive the panel, as the static
    // layout tables do.
    displayPlaces_ = places;
    displays_.clear();
    for (std::size_t d = 0; d < places.size(); ++d) {
        displays_.push_back(makeDisplay(places[d], static_cast<int>(d), panelImage));
        // A failed display stays as a null entry, and makeDisplays stops there and returns false.
        if (!displays_.back())
            return false;
    }
    return true;
}

void InstrumentPanel::destroyDisplays() { displays_.clear(); }

void InstrumentPanel::tickDisplays(int elapsedMs)
{
    for (auto& display : displays_)
        display->tick(elapsedMs);
}

std::unique_ptr<ControllerNumberDisplay> InstrumentPanel::makeDisplay(const L::DisplayPlace& place, int number,
                                                                 int panelImage)
{
    ControllerNumberDisplaySetup setup;
    // The display's head draws its font over the panel image, at the layout's rect for its anchor.
    setup.head = headOver(L::display::rectAt(place.at), imageAt(L::display::kFont), imageAt(panelImage));
    setup.characters = L::display::kCharacters;
    setup.textX = L::display::kTextOffset.x;
    setup.textY = L::display::kTextOffset.y;
    setup.outline = L::display::kOutline;
    setup.fill = L::display::kFill;
    setup.learnFill = L::display::kLearnFill;
    // addPanelControl leaves displays hidden, and showDisplays or setLearnTarget shows them.
    return made<ControllerNumberDisplay>(setup, L::kTagDisplay, number,
                                     [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
}


sorrel::toolkit::ControlHead InstrumentPanel::headOf(const L::Rect& rect, int image, int panelImage) const
{
    // kNone means there is no background image, so the control's own picture is drawn alone.
    return panelImage == L::kNone ? headAt(rect, imageAt(image))
                                  : headOver(rect, imageAt(image), imageAt(panelImage));
}

std::unique_ptr<sorrel::toolkit::Knob> InstrumentPanel::makeKnob(const L::KnobPlace& place, L::KnobStyle style, int number,
                                                       int panelImage, L::Point tipShift)
{
    sorrel::toolkit::KnobSetup setup;
    setup.head = headOf(place.rect, place.image, panelImage);
    setup.frames = style.frames;
    setup.indexMax = place.indexMaximum;
    setup.dragStep = style.dragStep;
    auto knob = made<sorrel::toolkit::Knob>(setup, L::kTagKnob, number,
                                            [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
    if (knob)
        bind(knob.get(), {{place.parameter, shifted(place.tip, tipShift), place.menu}, &place, [this, &place](std::int32_t value) {
                              const int parameter = activeParameter(place);
                              const float set = positionValue(value, place.indexMaximum + 1);
                              if (place.automated) {
                                  setParameter(parameter, set);
                              } else {
                                  setUnautomated(parameter, set);
                                  showParameterTip(parameter);
                              }
                          }});
    return knob;
}

std::unique_ptr<sorrel::toolkit::SelectKnob> InstrumentPanel::makeSelectKnob(const L::SelectKnobPlace& place, int number,
                                                                   int panelImage, L::Point tipShift)
{
    sorrel::toolkit::SelectKnobSetup setup;
    setup.head = headOf(place.rect, place.image, panelImage);
    setup.positions = place.positions;
    setup.pixelsPerPosition = L::kSelectPixelsPerPosition;
    setup.startAngle = place.startDegrees;
    setup.sweepAngle = place.sweepDegrees;
    auto select = made<sorrel::toolkit::SelectKnob>(setup, L::kTagSelectKnob, number,
                                                    [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
    if (select)
        bind(select.get(), {{place.parameter, shifted(place.tip, tipShift), true}, nullptr, [this, &place](std::int32_t value) {
                                setParameter(place.parameter, positionValue(value, place.positions));
                            }});
    return select;
}

std::unique_ptr<sorrel::toolkit::SlideSwitch> InstrumentPanel::makeSlideSwitch(const L::SlideSwitchPlace& place, int number,
                                                                     int panelImage, L::Point tipShift)
{
    sorrel::toolkit::FramesSetup setup;
    setup.head = headOf(place.rect, place.image, panelImage);
    setup.frames = place.positions;
    auto slide = made<sorrel::toolkit::SlideSwitch>(setup, L::kTagSlideSwitch, number,
                                                    [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
    if (slide)
        bind(slide.get(), {{place.parameter, shifted(place.tip, tipShift), true}, nullptr, [this, &place](std::int32_t value) {
                               // An onOff slide sends the low bit of its position as 0 or 1, and
                               // other slides send their position's value.
                               setParameter(place.parameter, place.onOff ? static_cast<float>(value & 1)
                                                                         : positionValue(value, place.positions));
                           }});
    return slide;
}

std::unique_ptr<sorrel::toolkit::Switch> InstrumentPanel::makeSwitch(const L::SwitchPlace& place, std::uint32_t tag, int number,
                                                           int panelImage, L::Point tipShift)
{
    sorrel::toolkit::SwitchSetup setup;
    setup.head = headOf(place.rect, place.image, panelImage);
    setup.positions = place.positions;
    auto pushed = made<sorrel::toolkit::Switch>(setup, tag, number,
                                                [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
    if (pushed)
        bind(pushed.get(), {{place.parameter, shifted(place.tip, tipShift), place.menu}, nullptr,
                            [this, number, control = pushed.get()](std::int32_t value) {
                                // A press runs the panel's pressSwitch with the switch's number,
                                // and a release only repaints.
                                if (pressed(value))
                                    pressSwitch(number);
                                else
                                    control->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
                            }});
    return pushed;
}

std::unique_ptr<sorrel::toolkit::Lamp> InstrumentPanel::makeLed(const L::LedPlace& place, int number, int panelImage,
                                                       L::Point tipShift)
{
    sorrel::toolkit::LampSetup setup;
    setup.head = headOf(place.rect, place.image, panelImage);
    setup.extra = L::kLedProperty;
    setup.frames = place.frames;
    auto lamp = made<sorrel::toolkit::Lamp>(setup, L::kTagLed, number,
                                            [this](sorrel::toolkit::Control* c) { return addPanelControl(c); });
    // A lamp without a parameter of its own has no hand; one that toggles a parameter does so on a press.
    if (lamp)
        bind(lamp.get(), {{place.parameter, shifted(place.tip, tipShift), place.menu, place.parameter >= 0}, nullptr,
                          [this, &place](std::int32_t value) {
                              // Only presses act, and only for lamps with a parameter to toggle;
                              // the stored value is flipped and sent as automation.
                              if (!pressed(value) || place.toggles < 0)
                                  return;
                              port().automateParameter(place.toggles,
                                                       isOn(editor_->parameterValue(place.toggles)) ? 0.0f : 1.0f);
                              if (place.parameter >= 0)
                                  showParameterTip(place.parameter);
                          }});
    return lamp;
}

bool InstrumentPanel::addPanelControl(sorrel::toolkit::Control* control)
{
    // Controls are added without marking them dirty, and controller displays stay hidden while the
    // rest are shown.
    if (!addControl(control, toolkit::Dirty::Leave))
        return false;
    if (!hasTag(control, L::kTagDisplay))
        control->show(toolkit::Dirty::Leave);
    // The panel hears every control's events as its listener.
    control->setListener(this);
    return true;
}

bool InstrumentPanel::pressSharedSwitch(const L::SwitchPlace& place)
{
    // Returns false for any action it does not handle, leaving that action to the panel.
    switch (place.action) {
    case L::SwitchAction::Toggle:
        setParameter(place.parameter, isOn(editor_->parameterValue(place.parameter)) ? 0.0f : 1.0f);
        return true;
    case L::SwitchAction::SetKeyAssign:
        // The switch's argument is the key-assign step, one of 3 positions.
        setUnautomated(place.parameter, positionValue(place.argument, kKeyAssignSteps));
        showParameterTip(place.parameter);
        return true;
    default:
        return false;
    }
}

void InstrumentPanel::showSwitches(std::span<const L::SwitchPlace> places,
                                   std::span<const std::unique_ptr<sorrel::toolkit::Switch>> switches, int index,
                                   float value, toolkit::Dirty markDirty)
{
    // places and switches run in parallel, so switch s is made from place s.
    for (std::size_t s = 0; s < places.size(); ++s) {
        const L::SwitchPlace& place = places[s];
        if (place.parameter != index)
            continue;
        // Toggles light when on, and key-assign switches light only when the stored step equals
        // their argument; other actions are left alone.
        if (place.action == L::SwitchAction::Toggle)
            switches[s]->setIndex(isOn(value) ? 1 : 0, markDirty);
        else if (place.action == L::SwitchAction::SetKeyAssign)
            switches[s]->setIndex(stepPosition(value, kKeyAssignSteps) == place.argument ? 1 : 0, markDirty);
    }
}

void InstrumentPanel::setParameter(int parameter, float value)
{
    port().automateParameter(parameter, value);
    showParameterTip(parameter);
}

void InstrumentPanel::setUnautomated(int parameter, float value)
{
    port().setParameterUnautomated(parameter, value);
}

void InstrumentPanel::revert(int parameter)
{
    // A negative parameter, as from an unbound control, is ignored.
    if (parameter >= 0)
        putBack(parameter, port().storedParameterValue(parameter));
}

void InstrumentPanel::putBack(int parameter, float value)
{
    // Automatable parameters are put back as automation, and the others are set unautomated.
    if (port().isAutomatable(parameter))
        port().automateParameter(parameter, value);
    else
        setUnautomated(parameter, value);
}

bool InstrumentPanel::onPreLButtonDblClk(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    const Bound* bound = boundOf(control);
    // Only knobs reset on a double-click, to the initial value of the parameter the knob drives
    // now.
    if (bound == nullptr || bound->knob == nullptr)
        return false;
    const int parameter = activeParameter(*bound->knob);
    putBack(parameter, port().initParameterValue(parameter));
    return true;
}

bool InstrumentPanel::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    // The pointer over the panel's background gets an arrow, and the tip is hidden.
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    showParameterTip(-1);
    return false;
}

void InstrumentPanel::hideTipOutside()
{
    sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get();
    // The tip hides only when no control holds the mouse, a tip is showing, and the mouse was last
    // over another window or outside this panel's rect.
    if (mouse != nullptr && mouse->getCapture() == nullptr && editor_->tip().getShownParameter() >= 0 &&
        (mouse->getLastWindow() != editor_ ||
         !getRect().contains(mouse->getLastClient().x, mouse->getLastClient().y))) {
        editor_->tip().show(nullptr, nullptr);
    }
}

int InstrumentPanel::activeParameter(const L::KnobPlace& place) const
{
    // A knob without a tempo pair always drives its own parameter. The arpeggiator sync flag
    // decides for pairs keyed on kParamArpTempoSync, and the MG flag for every other pair.
    if (place.tempo.parameter < 0)
        return place.parameter;
    const bool synced = place.tempo.syncParameter == sorrel::kParamArpTempoSync ? arpSync_ : mgSync_;
    return synced ? place.tempo.parameter : place.parameter;
}

void InstrumentPanel::showSwappedTip(const L::KnobPlace& place)
{
    const int active = activeParameter(place);
    // If the tip shows the parameter the knob has just stopped driving, it moves to the active
    // one; otherwise it stays.
    const int other = active == place.tempo.parameter ? place.parameter : place.tempo.parameter;
    if (editor_->tip().getShownParameter() == other)
        showParameterTip(active);
}

} // namespace sorrel::editor

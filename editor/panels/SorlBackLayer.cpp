/*
 * Builds and runs the controller-number displays and makes the panel controls of a back layer.
 * MakeDisplays creates one display per layout place and TickDisplays advances them; their texts
 * come from the plug-in's controller map through editor_->WithPlugin. SetLearnTarget marks the
 * displays of one parameter with index 1, and OnControllerReceived passes the next in-range
 * controller to plugin_->assignController, whose report back through OnControllerAssigned reloads
 * every text. Each Make function fills a toolkit setup from a layout place and hands it to made,
 * which adds the control with the layer as its listener. Gestures reach the plug-in through
 * setParameter, SetUnautomated or Revert.
 */
#include "editor/panels/SorlBackLayer.h"

#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/M4417CtrlCCDisplay.h"
#include "editor/frame/M4417VstEditor.h"
#include "plugin/instrument/SorlVst.h"
#include "editor/layout/FrameLayout.h"
#include "editor/panels/PanelControls.h"

#include <cstdio>
#include <new>
#include <utility>

namespace L = sorrel::layout;
using sorrel::editor::tagOf;

namespace {

// Highest controller number shown or accepted: anything outside 0..95 shows as "--", and is
// ignored when received or picked from the menu.
constexpr int kLastMappedParameter = 95;
// Controller value sent to assignController when the menu's None entry is chosen.
constexpr int kUnassigned = 255;

// Sets a new control up and adds it; null when either fails.
template <typename Control, typename Setup, typename Add>
std::unique_ptr<Control> made(const Setup& setup, std::uint32_t tag, int number, Add add)
{
    // The nothrow new gives null instead of throwing, so running out of memory reads like a failed
    // setup or add; on those failures the unique_ptr deletes the control.
    std::unique_ptr<Control> control(new (std::nothrow) Control);
    if (!control || !control->setup(&setup, tagOf(tag), number) || !add(control.get()))
        return nullptr;
    return control;
}

} // namespace

// The static_cast does no runtime check, so plugin_ must point at a CSorlVst.
CSorlVst* CSorlBackLayer::Plugin() const { return static_cast<CSorlVst*>(plugin_); }

void CSorlBackLayer::SetDisplayText(int display, int controller)
{
    CM4417CtrlCCDisplay* shown = Display(display);
    if (shown == nullptr)
        return;
    // Four chars hold two digits and the terminator: controller 7 gives "07" and 95 gives "95",
    // while -1 or 96 keeps "--".
    char text[4] = "--";
    if (controller >= 0 && controller <= kLastMappedParameter)
        std::snprintf(text, sizeof text, "%02d", controller);
    shown->setText(text, true);
}

// A controller serves one parameter, so a new assignment may take it from
// another display: all of them are read again.
void CSorlBackLayer::OnControllerAssigned(int, int) { LoadDisplayTexts(); }

void CSorlBackLayer::LoadDisplayTexts()
{
    // A display whose parameter has no controller in range, per findControllerForParameter, shows
    // "--".
    for (int display = 0; display < DisplayCount(); ++display) {
        const int parameter = DisplayParameter(display);
        SetDisplayText(display, editor_->WithPlugin([parameter](CM4417Vst& plugin) {
            return plugin.findControllerForParameter(parameter);
        }));
    }
}

void CSorlBackLayer::ShowControllerAssignments()
{
    // The base layer runs first, then the displays follow.
    CM4417BackLayer::ShowControllerAssignments();
    ShowDisplays(true);
}

void CSorlBackLayer::HideControllerAssignments()
{
    CM4417BackLayer::HideControllerAssignments();
    ShowDisplays(false);
}

void CSorlBackLayer::ShowDisplays(bool shown)
{
    for (int display = 0; display < DisplayCount(); ++display) {
        if (CM4417CtrlCCDisplay* control = Display(display)) {
            // Index 1 marks a learning display, set by SetLearnTarget, so that display stays
            // visible even while the others are hidden.
            if (shown || control->getIndex() == 1)
                control->show(true);
            else
                control->hide(true);
            control->update(false, false);
        }
    }
}

// Every display of the parameter learns (blinks); the one learning before stops.
void CSorlBackLayer::SetLearnTarget(int parameter)
{
    // First every display still at index 1 goes back to 0 and is hidden again unless the
    // assignments are shown, so at most one parameter learns at a time.
    const bool shown = plugin_->controllerAssignmentsShown();
    for (int display = 0; display < DisplayCount(); ++display) {
        CM4417CtrlCCDisplay* control = Display(display);
        if (control == nullptr || control->getIndex() != 1)
            continue;
        control->setIndex(0, true);
        if (!shown)
            control->hide(true);
        control->update(false, false);
    }
    // Cleared before the base call so that a target of -1 leaves no learning display behind.
    learningDisplay_ = -1;
    CM4417BackLayer::SetLearnTarget(parameter);
    // A negative parameter only stops learning.
    if (parameter < 0)
        return;
    for (int display = 0; display < DisplayCount(); ++display) {
        CM4417CtrlCCDisplay* control = Display(display);
        if (control == nullptr || DisplayParameter(display) != parameter)
            continue;
        SetDisplayText(display, editor_->WithPlugin([parameter](CM4417Vst& plugin) {
            return plugin.findControllerForParameter(parameter);
        }));
        // A learning display is shown even when the assignments are hidden.
        control->show(true);
        control->setIndex(1, true);
        control->update(false, false);
        // When several displays share the parameter, all of them learn but learningDisplay_ keeps
        // the last one.
        learningDisplay_ = display;
    }
}

void CSorlBackLayer::OnControllerReceived(int controller, int)
{
    // The controller's value plays no part.
    if (learningDisplay_ < 0 || controller < 0 || controller > kLastMappedParameter)
        return;
    // The parameter is read first because SetLearnTarget(-1) sets learningDisplay_ to -1, after
    // which DisplayParameter would return -1.
    const int parameter = DisplayParameter(learningDisplay_);
    SetLearnTarget(-1);
    // The plug-in reports the assignment back, which sets the texts.
    plugin_->assignController(parameter, controller);
}

void CSorlBackLayer::RunControlChangeMenu(int parameter, int x, int y)
{
    // Learning counts only when this same parameter is the current target.
    const bool learning = parameter == GetLearnTarget();
    const int assigned = editor_->WithPlugin([parameter](CM4417Vst& plugin) {
        return plugin.findControllerForParameter(parameter);
    });
    sorrel::toolkit::PopupMenu* menu = editor_->PrepareControlChangeMenu(assigned, learning);
    editor_->SetOpenMenu(menu);
    // One is added to show's result before it is compared with the editor's kLearn,
    // kControllerNone and kFirstController ids.
    const int chosen = menu->show(x, y, editor_->getNativeWindow()) + 1;
    editor_->ClearOpenMenu();
    if (chosen == CM4417VstEditor::kLearn) {
        // Learn toggles: it stops learning for a parameter that was learning, and starts it
        // otherwise.
        SetLearnTarget(learning ? -1 : parameter);
        return;
    }
    // Any result that is neither None nor within kFirstController..kFirstController+95 returns
    // without assigning.
    if (chosen != CM4417VstEditor::kControllerNone &&
        (chosen < CM4417VstEditor::kFirstController || chosen > CM4417VstEditor::kFirstController + kLastMappedParameter))
        return;
    // An assignment made from the menu ends any learning for this parameter first.
    if (learning)
        SetLearnTarget(-1);
    plugin_->assignController(parameter, chosen == CM4417VstEditor::kControllerNone ? kUnassigned : chosen & 0xFF);
}

int CSorlBackLayer::DisplayParameter(int display) const
{
    // Out-of-range numbers, such as a learningDisplay_ of -1, give -1 rather than indexing.
    return display >= 0 && display < DisplayCount() ? displayPlaces_[static_cast<std::size_t>(display)].parameter : -1;
}

CM4417CtrlCCDisplay* CSorlBackLayer::Display(int display) const
{
    // Out-of-range numbers give null, so callers check the result.
    return display >= 0 && display < DisplayCount() ? displays_[static_cast<std::size_t>(display)].get() : nullptr;
}

bool CSorlBackLayer::MakeDisplays(std::span<const L::DisplayPlace> places, int panelImage)
{
    // Only the span is kept, so the places table must outlive every later DisplayParameter call.
    displayPlaces_ = places;
    // Clearing first lets a second call replace the displays rather than add to them.
    displays_.clear();
    for (std::size_t d = 0; d < places.size(); ++d) {
        displays_.push_back(MakeDisplay(places[d], static_cast<int>(d), panelImage));
        // Stops at the first display that cannot be made; the ones made before it stay in
        // displays_.
        if (!displays_.back())
            return false;
    }
    return true;
}

void CSorlBackLayer::DestroyDisplays() { displays_.clear(); }

void CSorlBackLayer::TickDisplays(int elapsedMs)
{
    for (auto& display : displays_)
        display->tick(elapsedMs);
}

std::unique_ptr<CM4417CtrlCCDisplay> CSorlBackLayer::MakeDisplay(const L::DisplayPlace& place, int number,
                                                                 int panelImage)
{
    M4417CCDisplaySetup setup;
    // The head draws the panel picture under the display's rect, with the font image for its
    // characters.
    setup.head = sorrel::editor::headOver(L::display::rectAt(place.at), Image(L::display::kFont), Image(panelImage));
    setup.characters = L::display::kCharacters;
    setup.textX = L::display::kTextOffset.x;
    setup.textY = L::display::kTextOffset.y;
    setup.outline = L::display::kOutline;
    setup.fill = L::display::kFill;
    setup.learnFill = L::display::kLearnFill;
    return made<CM4417CtrlCCDisplay>(setup, L::kTagDisplay, number,
                                     [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}


sorrel::toolkit::ControlHead CSorlBackLayer::HeadOf(const L::Rect& rect, int image, int panelImage) const
{
    // With kNone the control draws only its own image; otherwise the panel picture is drawn behind
    // it.
    return panelImage == L::kNone ? sorrel::editor::headAt(rect, Image(image))
                                  : sorrel::editor::headOver(rect, Image(image), Image(panelImage));
}

std::unique_ptr<sorrel::toolkit::Knob> CSorlBackLayer::MakeKnob(const L::KnobPlace& place, L::KnobStyle style, int number,
                                                       int panelImage)
{
    sorrel::toolkit::KnobSetup setup;
    setup.head = HeadOf(place.rect, place.image, panelImage);
    setup.frames = style.frames;
    // The frame count and drag step come from the style, while the highest index comes from the
    // place.
    setup.indexMax = place.indexMaximum;
    setup.dragStep = style.dragStep;
    return made<sorrel::toolkit::Knob>(setup, L::kTagKnob, number, [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}

std::unique_ptr<sorrel::toolkit::SelectKnob> CSorlBackLayer::MakeSelectKnob(const L::SelectKnobPlace& place, int number,
                                                                   int panelImage)
{
    sorrel::toolkit::SelectKnobSetup setup;
    setup.head = HeadOf(place.rect, place.image, panelImage);
    setup.positions = place.positions;
    // Every selector shares one pixels-per-position constant; only the angles and position count
    // vary by place.
    setup.pixelsPerPosition = L::kSelectPixelsPerPosition;
    setup.startAngle = place.startDegrees;
    setup.sweepAngle = place.sweepDegrees;
    return made<sorrel::toolkit::SelectKnob>(setup, L::kTagSelectKnob, number,
                                    [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}

std::unique_ptr<sorrel::toolkit::SlideSwitch> CSorlBackLayer::MakeSlideSwitch(const L::SlideSwitchPlace& place, int number,
                                                                     int panelImage)
{
    sorrel::toolkit::FramesSetup setup;
    setup.head = HeadOf(place.rect, place.image, panelImage);
    // A slide switch has one frame per position.
    setup.frames = place.positions;
    return made<sorrel::toolkit::SlideSwitch>(setup, L::kTagSlideSwitch, number,
                                     [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}

std::unique_ptr<sorrel::toolkit::Switch> CSorlBackLayer::MakeSwitch(const L::SwitchPlace& place, std::uint32_t tag, int number,
                                                           int panelImage)
{
    sorrel::toolkit::SwitchSetup setup;
    setup.head = HeadOf(place.rect, place.image, panelImage);
    setup.positions = place.positions;
    // Unlike the other makers, the caller chooses the tag.
    return made<sorrel::toolkit::Switch>(setup, tag, number, [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}

std::unique_ptr<sorrel::toolkit::Lamp> CSorlBackLayer::MakeLed(const L::LedPlace& place, int number, int panelImage)
{
    sorrel::toolkit::LampSetup setup;
    setup.head = HeadOf(place.rect, place.image, panelImage);
    setup.extra = L::kLedProperty;
    setup.frames = place.frames;
    return made<sorrel::toolkit::Lamp>(setup, L::kTagLed, number, [this](sorrel::toolkit::Control* c) { return AddPanelControl(c); });
}

bool CSorlBackLayer::AddPanelControl(sorrel::toolkit::Control* control)
{
    if (!addControl(control, false))
        return false;
    // Every control other than a display is shown at once; displays keep their visibility for
    // ShowDisplays and SetLearnTarget to decide.
    if (control->getTag() != tagOf(L::kTagDisplay))
        control->show(false);
    control->setListener(this);
    return true;
}

void CSorlBackLayer::setParameter(int parameter, float value)
{
    // It goes through host automation, then the tip shows the parameter.
    plugin_->setParameterAutomated(parameter, value);
    ShowParameterTip(parameter, true);
}

void CSorlBackLayer::SetUnautomated(int parameter, float value)
{
    editor_->WithPlugin([parameter, value](CM4417Vst& plugin) {
        // applyParameter is called with 0 and false here instead of going through
        // setParameterAutomated; the lambda returns 0 only so that WithPlugin has a result to
        // return.
        plugin.applyParameter(parameter, value, 0, false);
        return 0;
    });
}

void CSorlBackLayer::Revert(int parameter)
{
    if (parameter < 0)
        return;
    // The current program's stored value and the parameter's automatability are read in one
    // WithPlugin call.
    const auto [stored, automatable] = editor_->WithPlugin([parameter](CM4417Vst& plugin) {
        return std::pair{plugin.getProgramParameter(plugin.getProgram(), parameter),
                         plugin.isParameterAutomatable(parameter)};
    });
    // Automatable parameters go back through host automation; the rest are applied directly.
    if (automatable)
        plugin_->setParameterAutomated(parameter, stored);
    else
        SetUnautomated(parameter, stored);
}

bool CSorlBackLayer::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    // Over the bare layer the cursor becomes the arrow and any tip is hidden; false is returned.
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    ShowParameterTip(-1, false);
    return false;
}

void CSorlBackLayer::HideTipOutside()
{
    sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get();
    // Acts only when no control holds the mouse capture and a tip is shown, and the last mouse
    // position was in another window or outside this layer's rect.
    if (mouse != nullptr && mouse->getCapture() == nullptr && editor_->GetShownParameter() >= 0 &&
        (mouse->getLastWindow() != editor_ ||
         !getRect().contains(mouse->getLastClient().x, mouse->getLastClient().y))) {
        editor_->ShowParameterTip(nullptr, nullptr);
    }
}

int CSorlBackLayer::ActiveParameter(const L::KnobPlace& place) const
{
    // A knob without a tempo alternative always stands for its own parameter.
    if (place.tempo.parameter < 0)
        return place.parameter;
    // The arp flag decides for knobs tied to kParamArpTempoSync, the MG flag for any other; when
    // synced, tempo.parameter is active.
    const bool synced = place.tempo.syncParameter == sorrel::kParamArpTempoSync ? arpSync_ : mgSync_;
    return synced ? place.tempo.parameter : place.parameter;
}

void CSorlBackLayer::ShowSwappedTip(const L::KnobPlace& place, bool fromPlugin)
{
    const int active = ActiveParameter(place);
    const int other = active == place.tempo.parameter ? place.parameter : place.tempo.parameter;
    // The tip moves only when it currently shows the knob's other parameter; otherwise it is left
    // as it is.
    if (editor_->GetShownParameter() == other)
        ShowParameterTip(active, fromPlugin);
}

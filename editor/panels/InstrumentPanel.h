// The panels of this instrument bound to parameters (Main and Edit): controls that
// set parameters as the user moves them, revert them with Control held, offer the
// control change menu, and controller-number displays that show the controller
// assigned to each parameter, as two digits or "--", while the assignments are shown.
// A display that learns blinks, shown or not, until the next controller received is
// assigned to its parameter.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "editor/frame/Panel.h"
#include "editor/layout/ControlPlaces.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace sorrel::toolkit { class Knob; }
namespace sorrel::toolkit { class Lamp; }
namespace sorrel::toolkit { class SelectKnob; }
namespace sorrel::toolkit { class SlideSwitch; }
namespace sorrel::toolkit { class Switch; }

namespace sorrel::editor {

class ControllerNumberDisplay;

class InstrumentPanel : public Panel {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;

    int displayCount() const { return static_cast<int>(displays_.size()); }
    int displayParameter(int display) const;
    ControllerNumberDisplay* displayAt(int display) const;
    void setDisplayText(int display, int controller);

    void onControllerAssigned(int parameter, int controller) override;
    void showControllerAssignments() override;
    void hideControllerAssignments() override;
    void setLearnTarget(int parameter) override;
    void onControllerReceived(int controller, int value) override;
    // The control change menu for a parameter at a point of the window: a
    // controller, "None" or learning.
    void runControlChangeMenu(int parameter, int x, int y);
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    int parameterOfControl(const sorrel::toolkit::Control* control) const override;

    // Control listener: a control does what its row bound it to.
    void onValueChanged(sorrel::toolkit::Control* control, std::int32_t value) override;
    bool onControlRButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    // A double click on a knob puts back the Init Program value of the parameter it shows.
    bool onPreLButtonDblClk(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

protected:
    // What a control stands for: its parameter (for tip, menu and revert), its tip
    // anchor and flags.
    struct Binding {
        int parameter = -1;
        sorrel::layout::Point tip{};
        bool menu = false;
        bool hand = true;
        bool showsTip = true; // the wheels play rather than set, and name nothing
    };
    // A control as its row bound it when it was made: what it stands for, and what
    // the user's moving it does.
    struct Bound {
        Binding binding;
        const sorrel::layout::KnobPlace* knob = nullptr; // a knob's parameter follows its tempo sync
        std::function<void(std::int32_t value)> moved;
    };

    // Gives up every control a panel made, in any of its tables.
    template <typename... Tables>
    static void resetAll(Tables&... tables)
    {
        (std::ranges::for_each(tables, [](auto& control) { control.reset(); }), ...);
    }

    void bind(const sorrel::toolkit::Control* control, Bound bound);
    // Every binding goes with the controls.
    void forgetBindings() { bound_.clear(); }
    Binding bindingOf(const sorrel::toolkit::Control* control) const;
    // What a push switch of the panel's table does when pressed.
    virtual void pressSwitch(int s) = 0;
    // The presses both panels share: a toggle flips its parameter, a Key Assign
    // switch selects its mode (hosts cannot automate it). False for other switches.
    bool pressSharedSwitch(const sorrel::layout::SwitchPlace& place);
    // The toggles and Key Assign switches of a table that show the parameter.
    static void showSwitches(std::span<const sorrel::layout::SwitchPlace> places,
                             std::span<const std::unique_ptr<sorrel::toolkit::Switch>> switches, int index, float value,
                             toolkit::Dirty markDirty);
    // Every display from the plug-in's controller map.
    void loadDisplayTexts();
    // Shows or hides every displayAt (the learning one stays shown).
    void showDisplays(bool shown);
    // The panel's displays at their places, over the panel picture; false when one
    // cannot be made.
    bool makeDisplays(std::span<const sorrel::layout::DisplayPlace> places, int panelImage);
    void destroyDisplays();
    void tickDisplays(int elapsedMs);
    // Adds a control made by the panel, with the layer as its listener.
    bool addPanelControl(sorrel::toolkit::Control* control);
    // Controls from their places in a layout table, added to the layer and bound
    // through their rows; null when one cannot be made. With a panel image they draw
    // it behind them; their tip sits tipShift away from the row's anchor. The rows are
    // the layout tables' own, which outlive every panel.
    std::unique_ptr<sorrel::toolkit::Knob> makeKnob(const sorrel::layout::KnobPlace& place, sorrel::layout::KnobStyle style,
                                           int number, int panelImage = sorrel::layout::kNone,
                                           sorrel::layout::Point tipShift = {});
    std::unique_ptr<sorrel::toolkit::SelectKnob> makeSelectKnob(const sorrel::layout::SelectKnobPlace& place, int number,
                                                       int panelImage = sorrel::layout::kNone,
                                                       sorrel::layout::Point tipShift = {});
    std::unique_ptr<sorrel::toolkit::SlideSwitch> makeSlideSwitch(const sorrel::layout::SlideSwitchPlace& place, int number,
                                                         int panelImage = sorrel::layout::kNone,
                                                         sorrel::layout::Point tipShift = {});
    std::unique_ptr<sorrel::toolkit::Switch> makeSwitch(const sorrel::layout::SwitchPlace& place, std::uint32_t tag, int number,
                                               int panelImage = sorrel::layout::kNone,
                                               sorrel::layout::Point tipShift = {});
    std::unique_ptr<sorrel::toolkit::Lamp> makeLed(const sorrel::layout::LedPlace& place, int number,
                                         int panelImage = sorrel::layout::kNone, sorrel::layout::Point tipShift = {});

    // The plug-in's parameter, from a gesture: automated (and shown in the tip) or not.
    void setParameter(int parameter, float value);
    void setUnautomated(int parameter, float value);
    // Puts back the value the current program holds.
    void revert(int parameter);
    // A value the user did not drag to: automated where the host can automate it.
    void putBack(int parameter, float value);
    // The tip goes when the mouse has left the panel.
    void hideTipOutside();

    // The parameter a knob stands for now (some follow their tempo sync).
    int activeParameter(const sorrel::layout::KnobPlace& place) const;
    // A tempo-sync switch changed: the knobs that follow it show their other
    // parameter. position gives a knob's place for a parameter value.
    template <typename Position>
    void followTempoSync(int index, float value, std::span<const sorrel::layout::KnobPlace> places,
                         std::span<const std::unique_ptr<sorrel::toolkit::Knob>> knobs, toolkit::Dirty markDirty, Position position);

    // The tempo-sync switches, as last given to the panel.
    bool mgSync_ = false;
    bool arpSync_ = false;

private:
    std::unique_ptr<ControllerNumberDisplay> makeDisplay(const sorrel::layout::DisplayPlace& place, int number,
                                                     int panelImage);

    const Bound* boundOf(const sorrel::toolkit::Control* control) const;

    std::vector<std::pair<const sorrel::toolkit::Control*, Bound>> bound_;
    std::span<const sorrel::layout::DisplayPlace> displayPlaces_;
    std::vector<std::unique_ptr<ControllerNumberDisplay>> displays_;
    int learningDisplay_ = -1;
    sorrel::toolkit::ControlHead headOf(const sorrel::layout::Rect& rect, int image, int panelImage) const;
    void showSwappedTip(const sorrel::layout::KnobPlace& place);
};

} // namespace sorrel::editor

#include "toolkit/controls/Knob.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/Frame.h"
#include "plugin/records/ParameterIndices.h"

namespace sorrel::editor {

template <typename Position>
void InstrumentPanel::followTempoSync(int index, float value, std::span<const sorrel::layout::KnobPlace> places,
                                     std::span<const std::unique_ptr<sorrel::toolkit::Knob>> knobs, toolkit::Dirty markDirty,
                                     Position position)
{
    if (index != sorrel::kParamArpTempoSync && index != sorrel::kParamMgTempoSync)
        return;
    (index == sorrel::kParamArpTempoSync ? arpSync_ : mgSync_) = isOn(value);
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].tempo.syncParameter != index)
            continue;
        const int active = activeParameter(places[k]);
        knobs[k]->setIndex(position(k, active, editor_->parameterValue(active)), markDirty);
        showSwappedTip(places[k]);
    }
}

} // namespace sorrel::editor

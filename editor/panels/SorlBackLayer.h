// The panels of this instrument bound to parameters (Main and Edit): controls that
// set parameters as the user moves them, revert them with Control held, offer the
// control change menu, and controller-number displays that show the controller
// assigned to each parameter, as two digits or "--", while the assignments are shown.
// A display that learns blinks, shown or not, until the next controller received is
// assigned to its parameter.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "editor/frame/M4417BackLayer.h"
#include "editor/layout/ControlPlaces.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

class CM4417CtrlCCDisplay;
namespace sorrel::toolkit { class Knob; }
namespace sorrel::toolkit { class Lamp; }
namespace sorrel::toolkit { class SelectKnob; }
namespace sorrel::toolkit { class SlideSwitch; }
namespace sorrel::toolkit { class Switch; }
class CSorlVst;

class CSorlBackLayer : public CM4417BackLayer {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;

    int DisplayCount() const { return static_cast<int>(displays_.size()); }
    int DisplayParameter(int display) const;
    CM4417CtrlCCDisplay* Display(int display) const;
    void SetDisplayText(int display, int controller);

    void OnControllerAssigned(int parameter, int controller) override;
    void ShowControllerAssignments() override;
    void HideControllerAssignments() override;
    void SetLearnTarget(int parameter) override;
    void OnControllerReceived(int controller, int value) override;
    // The control change menu for a parameter at a point of the layer: a
    // controller, "None" or learning.
    void RunControlChangeMenu(int parameter, int x, int y);
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

protected:
    // What a control stands for: its parameter (for tip, menu and revert), its tip
    // anchor and flags.
    struct Binding {
        int parameter = -1;
        sorrel::layout::Point tip{};
        bool menu = false;
        bool hand = true;
    };

    // Gives up every control a panel made, in any of its tables.
    template <typename... Tables>
    static void ResetAll(Tables&... tables)
    {
        (std::ranges::for_each(tables, [](auto& control) { control.reset(); }), ...);
    }

    CSorlVst* Plugin() const;
    // Every display from the plug-in's controller map.
    void LoadDisplayTexts();
    // Shows or hides every display (the learning one stays shown).
    void ShowDisplays(bool shown);
    // The panel's displays at their places, over the panel picture; false when one
    // cannot be made.
    bool MakeDisplays(std::span<const sorrel::layout::DisplayPlace> places, int panelImage);
    void DestroyDisplays();
    void TickDisplays(int elapsedMs);
    // Adds a control made by the panel, with the layer as its listener.
    bool AddPanelControl(sorrel::toolkit::Control* control);
    // Controls from their places in a layout table, added to the layer; null when
    // one cannot be made. With a panel image they draw it behind them.
    std::unique_ptr<sorrel::toolkit::Knob> MakeKnob(const sorrel::layout::KnobPlace& place, sorrel::layout::KnobStyle style,
                                           int number, int panelImage = sorrel::layout::kNone);
    std::unique_ptr<sorrel::toolkit::SelectKnob> MakeSelectKnob(const sorrel::layout::SelectKnobPlace& place, int number,
                                                       int panelImage = sorrel::layout::kNone);
    std::unique_ptr<sorrel::toolkit::SlideSwitch> MakeSlideSwitch(const sorrel::layout::SlideSwitchPlace& place, int number,
                                                         int panelImage = sorrel::layout::kNone);
    std::unique_ptr<sorrel::toolkit::Switch> MakeSwitch(const sorrel::layout::SwitchPlace& place, std::uint32_t tag, int number,
                                               int panelImage = sorrel::layout::kNone);
    std::unique_ptr<sorrel::toolkit::Lamp> MakeLed(const sorrel::layout::LedPlace& place, int number,
                                         int panelImage = sorrel::layout::kNone);

    // The plug-in's parameter, from a gesture: automated (and shown in the tip) or not.
    void setParameter(int parameter, float value);
    void SetUnautomated(int parameter, float value);
    // Puts back the value the current program holds.
    void Revert(int parameter);
    // The tip goes when the mouse has left the panel.
    void HideTipOutside();

    // The parameter a knob stands for now (some follow their tempo sync).
    int ActiveParameter(const sorrel::layout::KnobPlace& place) const;
    // A tempo-sync switch changed: the knobs that follow it show their other
    // parameter. position gives a knob's place for a parameter value.
    template <typename Position>
    void FollowTempoSync(int index, float value, std::span<const sorrel::layout::KnobPlace> places,
                         std::span<const std::unique_ptr<sorrel::toolkit::Knob>> knobs, bool fromPlugin, Position position);

    // The tempo-sync switches, as last given to the panel.
    bool mgSync_ = false;
    bool arpSync_ = false;

private:
    std::unique_ptr<CM4417CtrlCCDisplay> MakeDisplay(const sorrel::layout::DisplayPlace& place, int number,
                                                     int panelImage);

    std::span<const sorrel::layout::DisplayPlace> displayPlaces_;
    std::vector<std::unique_ptr<CM4417CtrlCCDisplay>> displays_;
    int learningDisplay_ = -1;
    sorrel::toolkit::ControlHead HeadOf(const sorrel::layout::Rect& rect, int image, int panelImage) const;
    void ShowSwappedTip(const sorrel::layout::KnobPlace& place, bool fromPlugin);
};

#include "toolkit/controls/Knob.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/M4417VstEditor.h"
#include "plugin/records/ParameterIndices.h"

template <typename Position>
void CSorlBackLayer::FollowTempoSync(int index, float value, std::span<const sorrel::layout::KnobPlace> places,
                                     std::span<const std::unique_ptr<sorrel::toolkit::Knob>> knobs, bool fromPlugin,
                                     Position position)
{
    if (index != sorrel::kParamArpTempoSync && index != sorrel::kParamMgTempoSync)
        return;
    (index == sorrel::kParamArpTempoSync ? arpSync_ : mgSync_) = sorrel::editor::isOn(value);
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].tempo.syncParameter != index)
            continue;
        const int active = ActiveParameter(places[k]);
        knobs[k]->setIndex(position(k, active, editor_->ParameterValue(active)), fromPlugin);
        ShowSwappedTip(places[k], fromPlugin);
    }
}

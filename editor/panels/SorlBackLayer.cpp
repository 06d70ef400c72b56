#include "panels/SorlBackLayer.h"

#include "frame/M4417CtrlCCDisplay.h"
#include "frame/M4417VstEditor.h"
#include "instrument/SorlVst.h"

#include <cstdio>

namespace {

constexpr int kLastMappedParameter = 95;
constexpr int kUnassigned = 255;

} // namespace

CSorlVst* CSorlBackLayer::Plugin() const { return static_cast<CSorlVst*>(plugin_); }

void CSorlBackLayer::SetDisplayText(int display, int controller)
{
    CM4417CtrlCCDisplay* shown = Display(display);
    if (shown == nullptr)
        return;
    char text[4] = "--";
    if (controller >= 0 && controller <= kLastMappedParameter)
        std::snprintf(text, sizeof text, "%02d", controller);
    shown->SetText(text, true);
}

// A controller serves one parameter, so a new assignment may take it from
// another display: all of them are read again.
void CSorlBackLayer::OnControllerAssigned(int, int) { LoadDisplayTexts(); }

void CSorlBackLayer::LoadDisplayTexts()
{
    for (int display = 0; display < DisplayCount(); ++display) {
        const int parameter = DisplayParameter(display);
        SetDisplayText(display, editor_->WithPlugin([parameter](CM4417Vst& plugin) {
            return plugin.findControllerForParameter(parameter);
        }));
    }
}

void CSorlBackLayer::ShowControllerAssignments()
{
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
            if (shown || control->GetIndex() == 1)
                control->Show(true);
            else
                control->Hide(true);
            control->Update(false, false);
        }
    }
}

// Every display of the parameter learns (blinks); the one learning before stops.
void CSorlBackLayer::SetLearnTarget(int parameter)
{
    const bool shown = plugin_->controllerAssignmentsShown();
    for (int display = 0; display < DisplayCount(); ++display) {
        CM4417CtrlCCDisplay* control = Display(display);
        if (control == nullptr || control->GetIndex() != 1)
            continue;
        control->SetIndex(0, true);
        if (!shown)
            control->Hide(true);
        control->Update(false, false);
    }
    learningDisplay_ = -1;
    CM4417BackLayer::SetLearnTarget(parameter);
    if (parameter < 0)
        return;
    for (int display = 0; display < DisplayCount(); ++display) {
        CM4417CtrlCCDisplay* control = Display(display);
        if (control == nullptr || DisplayParameter(display) != parameter)
            continue;
        SetDisplayText(display, editor_->WithPlugin([parameter](CM4417Vst& plugin) {
            return plugin.findControllerForParameter(parameter);
        }));
        control->Show(true);
        control->SetIndex(1, true);
        control->Update(false, false);
        learningDisplay_ = display;
    }
}

void CSorlBackLayer::OnControllerReceived(int controller, int)
{
    if (learningDisplay_ < 0 || controller < 0 || controller > kLastMappedParameter)
        return;
    const int parameter = DisplayParameter(learningDisplay_);
    SetLearnTarget(-1);
    // The plug-in reports the assignment back, which sets the texts.
    plugin_->assignController(parameter, controller);
}

void CSorlBackLayer::RunControlChangeMenu(int parameter, int x, int y)
{
    const bool learning = parameter == GetLearnTarget();
    const int assigned = editor_->WithPlugin([parameter](CM4417Vst& plugin) {
        return plugin.findControllerForParameter(parameter);
    });
    CMoxPopupMenu* menu = editor_->PrepareControlChangeMenu(assigned, learning);
    editor_->SetOpenMenu(menu);
    const int chosen = menu->Show(x, y, editor_->GetNativeWindow()) + 1;
    editor_->ClearOpenMenu();
    if (chosen == CM4417VstEditor::kLearn) {
        SetLearnTarget(learning ? -1 : parameter);
        return;
    }
    if (chosen != CM4417VstEditor::kControllerNone &&
        (chosen < CM4417VstEditor::kFirstController || chosen > CM4417VstEditor::kFirstController + kLastMappedParameter))
        return;
    if (learning)
        SetLearnTarget(-1);
    plugin_->assignController(parameter, chosen == CM4417VstEditor::kControllerNone ? kUnassigned : chosen & 0xFF);
}

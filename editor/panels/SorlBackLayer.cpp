#include "panels/SorlBackLayer.h"

#include "frame/M4417CtrlCCDisplay.h"
#include "frame/M4417VstEditor.h"
#include "instrument/SorlVst.h"

#include <cstdio>

namespace {

constexpr int kLastMappedParameter = 95;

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
            if (shown)
                control->Show(true);
            else
                control->Hide(true);
            control->Update(false, false);
        }
    }
}

// The panels of this instrument with controller-number displays (Main and Edit):
// each display shows the controller assigned to its parameter, as two digits or
// "--", while the assignments are shown. A display that learns blinks, shown or
// not, until the next controller received is assigned to its parameter.
#pragma once

#include "frame/M4417BackLayer.h"

class CM4417CtrlCCDisplay;
class CSorlVst;

class CSorlBackLayer : public CM4417BackLayer {
public:
    virtual int DisplayCount() const { return 0; }
    virtual int DisplayParameter(int display) const { return (void)display, -1; }
    virtual CM4417CtrlCCDisplay* Display(int display) const { return (void)display, nullptr; }
    void SetDisplayText(int display, int controller);

    void OnControllerAssigned(int parameter, int controller) override;
    void ShowControllerAssignments() override;
    void HideControllerAssignments() override;
    void SetLearnTarget(int parameter) override;
    void OnControllerReceived(int controller, int value) override;
    // The control change menu for a parameter at a point of the layer: a
    // controller, "None" or learning.
    void RunControlChangeMenu(int parameter, int x, int y);

protected:
    CSorlVst* Plugin() const;
    // Every display from the plug-in's controller map.
    void LoadDisplayTexts();
    // Shows or hides every display (the learning one stays shown).
    void ShowDisplays(bool shown);

private:
    int learningDisplay_ = -1;
};

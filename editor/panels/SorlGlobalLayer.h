// The Global panel of this instrument: its images.
#pragma once

#include "editor/frame/M4417GlobalLayer.h"

class CSorlGlobalLayer : public CM4417GlobalLayer {
public:
    int PanelImage() const override;
    int SlideSwitchImage() const override;
    int ActiveFont() const override;
    int InactiveFont() const override;
};

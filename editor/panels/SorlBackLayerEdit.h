// The Edit panel (view 1): for now its picture only.
#pragma once

#include "panels/SorlBackLayer.h"

class CSorlBackLayerEdit : public CSorlBackLayer {
public:
    void DrawBackground() override;
    int ParameterOfControl(const CMoxControl*) const override { return -1; }
};

// The Global panel (view 2): for now its picture only.
#pragma once

#include "frame/M4417BackLayer.h"

class CSorlGlobalLayer : public CM4417BackLayer {
public:
    void DrawBackground() override;
    int ParameterOfControl(const CMoxControl*) const override { return -1; }
};

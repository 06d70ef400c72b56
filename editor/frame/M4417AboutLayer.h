// The about box over the whole window: the darkened editor, the about picture and
// the installer's and the plug-in's versions. A left click anywhere closes it.
#pragma once

#include "editor/frame/M4417LayerBase.h"

#include <string>

class CM4417AboutLayer : public CM4417LayerBase {
public:
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 452;

    void DrawBackground() override;
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }

    // The installer line and the plug-in line as drawn.
    std::string InstallerText() const;
    std::string PluginText() const;

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override
    {
        return OnLButtonDown(mouse, x, y, modifiers);
    }
    bool OnRButtonDown(CMoxMouse*, int, int, MoxModifiers) override { return true; }
    bool OnMouseMove(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
};

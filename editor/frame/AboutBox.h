// The about box over the whole window: the darkened editor, the about picture and
// the installer's and the plug-in's versions. A left click anywhere closes it.
#pragma once

#include "editor/frame/EditorLayer.h"

#include <string>

namespace sorrel::editor {

class AboutBox : public EditorLayer {
public:
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 452;

    void drawBackground() override;
    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }

    // The installer line and the plug-in line as drawn.
    std::string installerText() const;
    std::string pluginText() const;

    bool onLButtonDown(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onLButtonDblClk(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override
    {
        return onLButtonDown(mouse, x, y, modifiers);
    }
    bool onRButtonDown(sorrel::toolkit::MouseRouter*, int, int, sorrel::toolkit::Modifiers) override { return true; }
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
};

} // namespace sorrel::editor

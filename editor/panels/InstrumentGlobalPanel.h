// The Global panel of this instrument: its images.
#pragma once

#include "editor/frame/GlobalPanel.h"

namespace sorrel::editor {

class InstrumentGlobalPanel : public GlobalPanel {
public:
    int panelImage() const override;
    int slideSwitchImage() const override;
    int activeFont() const override;
    int inactiveFont() const override;
};

} // namespace sorrel::editor

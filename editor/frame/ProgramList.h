// The program list over the panel: the bank's 32 programs in four columns, with
// buttons for bank and program files. In browse mode a click plays a program; in
// write mode a click picks the slot that OK writes the edit buffer into. It holds
// the keys while shown: Return confirms as OK does (in browse mode it closes the
// list on the playing program), Escape cancels.
#pragma once

#include "editor/frame/EditorLayer.h"
#include "editor/layout/FrameLayout.h"

#include <array>
#include <memory>

namespace sorrel::toolkit { class Button; }

namespace sorrel::editor {

class ProgramList : public EditorLayer {
public:
    enum Mode { kBrowse = 0, kWrite = 1 };
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 452;

    ProgramList();
    ~ProgramList() override;

    bool onCreate() override;
    bool canClose() override;
    void idle(int elapsedMs) override;
    void drawBackground() override;
    void onProgramChanged(int program) override;
    void onProgramNameChanged(const char* name) override;
    void onModifiedChanged();
    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }

    // The buttons of the mode; nothing when unchanged unless forced.
    void setMode(int mode, bool force);
    int getMode() const { return mode_; }
    int getSelected() const { return selected_; }
    int getHighlighted() const { return highlighted_; }
    // The program under a point of the layer, -1 for none.
    int programAt(int x, int y) const;
    sorrel::toolkit::Button* getButton(int button) const { return buttons_[static_cast<std::size_t>(button)].get(); }

    void onValueChanged(sorrel::toolkit::Control* control, std::int32_t value) override;
    bool onLButtonDown(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onLButtonDblClk(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    // The panel below hears nothing while the list is shown.
    bool onRButtonDown(sorrel::toolkit::MouseRouter*, int, int, sorrel::toolkit::Modifiers) override { return true; }
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onChar(sorrel::toolkit::KeyRouter* router, std::uint32_t code, std::uint32_t data) override;

private:
    bool createButtons();
    void drawCell(int program, bool outlined);
    void leaveWriteMode();
    void confirm();
    void cancel();

    int mode_ = kBrowse;
    int selected_ = 0;
    int highlighted_ = -1;
    int glyphWidth_ = 6;
    int glyphHeight_ = 9;
    std::array<std::unique_ptr<sorrel::toolkit::Button>, layout::proglist::kButtons.size()> buttons_;
};

} // namespace sorrel::editor

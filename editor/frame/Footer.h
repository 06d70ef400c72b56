// The strip at the bottom of the window: an LCD with the current program's number
// and name (the number field can be dragged or typed, the name typed or picked
// from the program menu), the view buttons, the program list and write buttons,
// and the program step buttons.
#pragma once

#include "editor/frame/EditorLayer.h"
#include "toolkit/platform/PopupMenu.h"

#include <array>
#include <memory>

namespace sorrel::toolkit { class Button; }
namespace sorrel::toolkit { class EditText; }

namespace sorrel::editor {

class Footer : public EditorLayer {
public:
    enum Button { kMain, kEdit, kGlobal, kProgList, kProgWrite, kProgDec, kProgInc, kButtonCount };
    enum Field { kNumberField, kNameField, kFieldCount };
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 52;

    Footer();
    ~Footer() override;

    bool onCreate() override;
    bool canClose() override;
    void idle(int elapsedMs) override;
    void drawBackground() override;
    void onProgramChanged(int program) override;
    void onProgramNameChanged(const char* name) override;
    void onModifiedChanged();
    void onViewChanged(int view);
    // Lights (1) or darkens (0) a button.
    void setButtonIndex(int button, int index);
    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }

    // Control listener.
    void onValueChanged(sorrel::toolkit::Control* control, std::int32_t value) override;
    void onTextChanged(sorrel::toolkit::Control* control, const char* text) override;
    bool onPreLButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreLButtonDblClk(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onControlRButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreMouseMove(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    // The footer's background.
    bool onLButtonDown(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

    sorrel::toolkit::EditText* getField(int field) const { return fields_[static_cast<std::size_t>(field)].get(); }
    sorrel::toolkit::Button* getButton(int button) const { return buttons_[static_cast<std::size_t>(button)].get(); }
    sorrel::toolkit::PopupMenu& getProgramMenu() { return programMenu_; }

private:
    bool createControls();
    void destroyControls();
    void pressButton(int button);
    int currentProgram() const;
    // Selects a program and tells the host, unless it is the current one.
    void select(int program);
    void showProgram();
    void renameProgramMenu();

    std::array<std::unique_ptr<sorrel::toolkit::EditText>, kFieldCount> fields_;
    std::array<std::unique_ptr<sorrel::toolkit::Button>, kButtonCount> buttons_;
    sorrel::toolkit::PopupMenu programMenu_;
};

} // namespace sorrel::editor

// The strip at the bottom of the window: an LCD with the current program's number
// and name (the number field can be dragged or typed, the name typed or picked
// from the program menu), the view buttons, the program list and write buttons,
// and the program step buttons.
#pragma once

#include "editor/frame/M4417LayerBase.h"
#include "toolkit/platform/MoxPopupMenu.h"

#include <array>
#include <memory>

class CMoxCtrlButton;
class CMoxCtrlCharEditText;

class CM4417FooterLayer : public CM4417LayerBase {
public:
    enum Button { kMain, kEdit, kGlobal, kProgList, kProgWrite, kProgDec, kProgInc, kButtonCount };
    enum Field { kNumberField, kNameField, kFieldCount };
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 52;

    CM4417FooterLayer();
    ~CM4417FooterLayer() override;

    bool OnCreate() override;
    bool CanClose() override;
    void Idle(int elapsedMs) override;
    void DrawBackground() override;
    void OnProgramChanged(int program, bool flag) override;
    void OnProgramNameChanged(const char* name, bool flag) override;
    void OnModifiedChanged();
    void OnViewChanged(int view);
    // Lights (1) or darkens (0) a button.
    void SetButtonIndex(int button, int index);
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }

    // Control listener.
    void OnValueChanged(CMoxControl* control, std::int32_t value) override;
    void OnTextChanged(CMoxControl* control, const char* text) override;
    bool OnPreLButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreLButtonDblClk(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnControlRButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreMouseMove(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    // The footer's background.
    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;

    CMoxCtrlCharEditText* GetField(int field) const { return fields_[static_cast<std::size_t>(field)].get(); }
    CMoxCtrlButton* GetButton(int button) const { return buttons_[static_cast<std::size_t>(button)].get(); }
    CMoxPopupMenu& GetProgramMenu() { return programMenu_; }

private:
    bool CreateControls();
    void DestroyControls();
    void PressButton(int button);
    int CurrentProgram() const;
    // Selects a program and tells the host, unless it is the current one.
    void Select(int program);
    void ShowProgram();
    void RenameProgramMenu();

    std::array<std::unique_ptr<CMoxCtrlCharEditText>, kFieldCount> fields_;
    std::array<std::unique_ptr<CMoxCtrlButton>, kButtonCount> buttons_;
    CMoxPopupMenu programMenu_;
};

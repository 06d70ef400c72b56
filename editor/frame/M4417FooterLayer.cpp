#include "editor/frame/M4417FooterLayer.h"

#include "toolkit/controls/MoxCtrlButton.h"
#include "toolkit/controls/MoxCtrlCharEditText.h"
#include "toolkit/core/MoxMouse.h"
#include "editor/frame/M4417VstEditor.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "editor/layout/FrameLayout.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace L = sorrel::layout;
namespace F = sorrel::layout::footer;

namespace {

constexpr int kNameBufferSize = 64;
constexpr std::size_t kMenuNameLength = 22;

MoxControlHead headAt(const L::Rect& rect, const CMoxBmp* strip, const CMoxBmp* background)
{
    MoxControlHead head;
    head.x = rect.x;
    head.y = rect.y;
    head.width = rect.width;
    head.height = rect.height;
    head.strip = strip;
    head.background = background;
    head.backgroundX = rect.x;
    head.backgroundY = rect.y;
    return head;
}

bool isTag(const CMoxControl* control, std::uint32_t tag)
{
    return control != nullptr && static_cast<std::uint32_t>(control->GetTag()) == tag;
}

} // namespace

CM4417FooterLayer::CM4417FooterLayer() = default;

CM4417FooterLayer::~CM4417FooterLayer() { DestroyControls(); }

bool CM4417FooterLayer::OnCreate()
{
    if (!CreateControls()) {
        DestroyControls();
        return false;
    }
    RefreshLater(false);
    return true;
}

bool CM4417FooterLayer::CanClose()
{
    SetSuspended(true);
    RemoveAllControls();
    programMenu_.Destroy();
    DestroyControls();
    return true;
}

bool CM4417FooterLayer::CreateControls()
{
    const CMoxBmp* background = Image(F::kBackground);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const F::FieldPlace& place = F::kFields[f];
        MoxEditTextSetup setup;
        setup.head = headAt(place.rect, Image(F::kFont), background);
        setup.glyphWidth = L::proglist::kGlyphWidth;
        setup.characters = place.characters;
        setup.indexMin = place.indexMinimum;
        setup.indexMax = place.indexMaximum;
        setup.selectionColour = 0xFF000000;
        auto& field = fields_[f];
        field.reset(new (std::nothrow) CMoxCtrlCharEditText);
        if (!field || !field->SetupFramed(&setup, static_cast<std::int32_t>(L::kTagFooterField), static_cast<int>(f)))
            return false;
        // The LCD shows no focus frame and a press does not take the keyboard.
        field->SetFocusFrameColour(0);
        field->SetMargin(0);
        field->SetWantsFocus(false);
        if (!AddControl(field.get(), false))
            return false;
        field->SetListener(this);
        field->Show(false);
    }
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        const F::ButtonPlace& place = F::kButtons[b];
        MoxFramesSetup setup;
        setup.head = headAt(place.rect, Image(place.image), background);
        setup.frames = place.frames;
        auto& button = buttons_[b];
        button.reset(new (std::nothrow) CMoxCtrlButton);
        if (!button || !button->Setup(&setup, static_cast<std::int32_t>(L::kTagFooterButton), static_cast<int>(b)) ||
            !AddControl(button.get(), false))
            return false;
        button->SetListener(this);
        button->Show(false);
    }
    if (!programMenu_.create())
        return false;
    for (int program = 0; program < F::kProgramMenuItems; ++program)
        programMenu_.InsertItem(-1, program + 1, "", 0);
    RenameProgramMenu();
    return true;
}

void CM4417FooterLayer::DestroyControls()
{
    for (auto& field : fields_)
        field.reset();
    for (auto& button : buttons_)
        button.reset();
}

int CM4417FooterLayer::CurrentProgram() const
{
    return editor_->WithPlugin([](CM4417Vst& plugin) { return plugin.getProgram(); });
}

void CM4417FooterLayer::Select(int program)
{
    if (program != CurrentProgram())
        plugin_->setProgram(program);
}

// Drawing and the plug-in's notices.

void CM4417FooterLayer::DrawBackground()
{
    if (const CMoxBmp* picture = Image(F::kBackground); picture != nullptr && GetOffscreen() != nullptr)
        GetOffscreen()->DrawBitmap(0, 0, kWidth, kHeight, *picture, 0, 0);
    OnProgramChanged(CurrentProgram(), false);
    for (CMoxControl* control : GetControls())
        control->Update(true, false);
    RedrawLayer(false);
}

void CM4417FooterLayer::OnProgramChanged(int program, bool flag)
{
    if (fields_[kNumberField])
        fields_[kNumberField]->SetIndex(program, true);
    char name[kNameBufferSize] = {};
    editor_->WithPlugin([&name](CM4417Vst& plugin) {
        plugin.getCurrentProgramName(name);
        return 0;
    });
    OnProgramNameChanged(name, flag);
}

// The number field's four characters show three digits and the edited mark: a
// colon for a program as stored, an asterisk once it was changed.
void CM4417FooterLayer::OnProgramNameChanged(const char* name, bool)
{
    if (!fields_[kNumberField] || !fields_[kNameField])
        return;
    for (auto& field : fields_)
        if (field->IsEditing())
            field->ReleaseKeyFocus();
    const auto [program, edited] =
        editor_->WithPlugin([](CM4417Vst& plugin) { return std::pair{plugin.getProgram(), plugin.isEdited()}; });
    char number[16] = {};
    std::snprintf(number, sizeof number, "%03d%c:", program, edited ? '*' : ':');
    fields_[kNumberField]->SetText(number, true);
    fields_[kNameField]->SetText(name != nullptr ? name : "", true);
}

void CM4417FooterLayer::OnModifiedChanged() { ShowProgram(); }

void CM4417FooterLayer::ShowProgram() { OnProgramChanged(CurrentProgram(), false); }

void CM4417FooterLayer::OnViewChanged(int view)
{
    for (std::size_t b = 0; b < buttons_.size(); ++b)
        SetButtonIndex(static_cast<int>(b), static_cast<int>(b) == view ? 1 : 0);
}

void CM4417FooterLayer::SetButtonIndex(int button, int index)
{
    if (button >= 0 && button < kButtonCount && buttons_[static_cast<std::size_t>(button)])
        buttons_[static_cast<std::size_t>(button)]->SetIndex(index, true);
}

void CM4417FooterLayer::RenameProgramMenu()
{
    const int current = CurrentProgram();
    for (int program = 0; program < F::kProgramMenuItems; ++program) {
        char name[kNameBufferSize] = {};
        editor_->WithPlugin([program, &name](CM4417Vst& plugin) {
            return plugin.getProgramNameAt(program, name, static_cast<VstInt32>(kMenuNameLength), true);
        });
        char text[kNameBufferSize + 8] = {};
        std::snprintf(text, sizeof text, "%02d: %.*s", program, static_cast<int>(kMenuNameLength), name);
        programMenu_.SetItemText(program, text);
        programMenu_.CheckItem(program, program == current);
    }
}

// The user.

void CM4417FooterLayer::OnValueChanged(CMoxControl* control, std::int32_t value)
{
    if (isTag(control, L::kTagFooterButton))
        PressButton(control->GetSubTag());
    else if (control == fields_[kNumberField].get())
        Select(value);
}

void CM4417FooterLayer::PressButton(int button)
{
    switch (F::kButtons[static_cast<std::size_t>(button)].action) {
    case F::ButtonAction::ShowMain:
    case F::ButtonAction::ShowEdit:
    case F::ButtonAction::ShowGlobal:
        if (editor_->IsListWanted())
            editor_->CloseProgList();
        editor_->RequestView(button - kMain);
        break;
    case F::ButtonAction::ToggleList:
        if (editor_->GetListMode() == 0 || editor_->GetListMode() == 1)
            editor_->CloseProgList();
        else
            editor_->OpenProgList(0);
        break;
    case F::ButtonAction::Write:
        if (editor_->WithPlugin([](CM4417Vst& plugin) { return plugin.isWriteMode(); }))
            editor_->WriteProgram();
        else
            editor_->WithPlugin([](CM4417Vst& plugin) { return plugin.writeCurrentProgram(); });
        plugin_->updateDisplay();
        break;
    case F::ButtonAction::PreviousProgram:
        if (const int program = CurrentProgram(); program - 1 >= 0)
            Select(program - 1);
        break;
    case F::ButtonAction::NextProgram:
        if (const int program = CurrentProgram(); program + 1 < plugin_->getProgramCount())
            Select(program + 1);
        break;
    }
}

void CM4417FooterLayer::OnTextChanged(CMoxControl* control, const char* text)
{
    if (control == fields_[kNumberField].get()) {
        const long typed = std::strtol(text != nullptr ? text : "", nullptr, 10);
        const long last = plugin_->getProgramCount() - 1;
        Select(static_cast<int>(typed < 0 ? 0 : typed > last ? last : typed));
    } else if (control == fields_[kNameField].get()) {
        editor_->WithPlugin([text](CM4417Vst& plugin) {
            plugin.setEditBufferName(text != nullptr ? text : "");
            return 0;
        });
        plugin_->updateDisplay();
    }
    // What was typed gives way to what the plug-in holds now.
    ShowProgram();
}

bool CM4417FooterLayer::OnPreLButtonDown(CMoxControl* control, int, int, MoxModifiers)
{
    if (!isTag(control, L::kTagFooterField))
        editor_->GetKeyFocus().ReleaseFocus(nullptr);
    return false;
}

bool CM4417FooterLayer::OnLButtonDown(CMoxMouse*, int, int, MoxModifiers)
{
    editor_->GetKeyFocus().ReleaseFocus(nullptr);
    return true;
}

bool CM4417FooterLayer::OnPreLButtonDblClk(CMoxControl* control, int, int, MoxModifiers)
{
    if (!isTag(control, L::kTagFooterField))
        return false;
    auto* field = static_cast<CMoxCtrlCharEditText*>(control);
    if (field == fields_[kNumberField].get()) {
        char number[16] = {};
        std::snprintf(number, sizeof number, "%03d", CurrentProgram());
        field->SetText(number, true);
    }
    field->EnterEditMode();
    return true;
}

bool CM4417FooterLayer::OnControlRButtonDown(CMoxControl* control, int, int, MoxModifiers)
{
    if (control != fields_[kNameField].get())
        return false;
    RenameProgramMenu();
    editor_->SetOpenMenu(&programMenu_);
    const int chosen = programMenu_.Show(F::kProgramMenuAt.x, F::kProgramMenuAt.y, editor_->GetNativeWindow());
    editor_->ClearOpenMenu();
    if (chosen >= 0 && chosen < plugin_->getProgramCount())
        Select(chosen);
    return true;
}

bool CM4417FooterLayer::OnPreMouseMove(CMoxControl*, int, int, MoxModifiers)
{
    if (CMoxMouse* mouse = CMoxMouse::Get())
        mouse->SetCursor(kHandCursor);
    return false;
}

bool CM4417FooterLayer::OnMouseMove(CMoxMouse* mouse, int, int, MoxModifiers)
{
    if (mouse != nullptr)
        mouse->SetCursor(kArrowCursor);
    return false;
}

void CM4417FooterLayer::Idle(int)
{
    for (auto& field : fields_)
        field->OnIdle();
    for (auto& button : buttons_)
        button->Update(false, false);
    // Over the footer no parameter is under the mouse.
    CMoxMouse* mouse = CMoxMouse::Get();
    if (mouse != nullptr && mouse->GetCapture() == nullptr && editor_->GetShownParameter() >= 0 &&
        mouse->GetLastWindow() == editor_ && GetRect().Contains(mouse->GetLastClient().x, mouse->GetLastClient().y))
        editor_->ShowParameterTip(nullptr, nullptr);
}

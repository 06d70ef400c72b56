/*
 * Runs the footer strip as a set of controls plus a popup menu built in CreateControls. Each
 * control reports through this layer as its listener, and the layer turns its input into program
 * selections, view requests and writes on the plug-in or editor. Plug-in state is read through the
 * editor's WithPlugin and written back through plugin_. Whatever the user types is always replaced
 * by a fresh read of the plug-in, through ShowProgram or OnProgramChanged. canClose and the
 * destructor release the controls, and DestroyControls may safely run twice.
 */
#include "editor/frame/M4417FooterLayer.h"

#include "toolkit/controls/Button.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/M4417VstEditor.h"
#include "toolkit/graphics/OffscreenContext.h"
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

// The background offset equals the control's own position, so each control repaints its own patch
// of the footer picture behind it.
sorrel::toolkit::ControlHead headAt(const L::Rect& rect, const sorrel::toolkit::Bitmap* strip, const sorrel::toolkit::Bitmap* background)
{
    sorrel::toolkit::ControlHead head;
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

bool isTag(const sorrel::toolkit::Control* control, std::uint32_t tag)
{
    // A null control never matches. The tag is compared as unsigned so it can be tested against
    // the layout's unsigned tag constants.
    return control != nullptr && static_cast<std::uint32_t>(control->getTag()) == tag;
}

} // namespace

CM4417FooterLayer::CM4417FooterLayer() = default;

CM4417FooterLayer::~CM4417FooterLayer() { DestroyControls(); }

bool CM4417FooterLayer::onCreate()
{
    // Any failure in CreateControls leaves some controls half built, so they are all released
    // before the layer reports failure.
    if (!CreateControls()) {
        DestroyControls();
        return false;
    }
    RefreshLater(false);
    return true;
}

bool CM4417FooterLayer::canClose()
{
    SetSuspended(true);
    // The controls are taken off the layer before DestroyControls frees them, so the layer is left
    // holding no pointers to freed controls.
    removeAllControls();
    programMenu_.destroy();
    DestroyControls();
    return true;
}

bool CM4417FooterLayer::CreateControls()
{
    const sorrel::toolkit::Bitmap* background = Image(F::kBackground);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const F::FieldPlace& place = F::kFields[f];
        sorrel::toolkit::EditTextSetup setup;
        setup.head = headAt(place.rect, Image(F::kFont), background);
        setup.glyphWidth = L::proglist::kGlyphWidth;
        setup.characters = place.characters;
        setup.indexMin = place.indexMinimum;
        setup.indexMax = place.indexMaximum;
        setup.selectionColour = 0xFF000000;
        auto& field = fields_[f];
        field.reset(new (std::nothrow) sorrel::toolkit::EditText);
        // The sub-tag is the field's index in fields_. The buttons below use their index the same
        // way, and PressButton reads it back through getSubTag to index kButtons.
        if (!field || !field->setupFramed(&setup, static_cast<std::int32_t>(L::kTagFooterField), static_cast<int>(f)))
            return false;
        // The LCD shows no focus frame and a press does not take the keyboard.
        field->setFocusFrameColour(0);
        field->setMargin(0);
        field->setWantsFocus(false);
        if (!addControl(field.get(), false))
            return false;
        field->setListener(this);
        field->show(false);
    }
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        const F::ButtonPlace& place = F::kButtons[b];
        sorrel::toolkit::FramesSetup setup;
        setup.head = headAt(place.rect, Image(place.image), background);
        setup.frames = place.frames;
        auto& button = buttons_[b];
        button.reset(new (std::nothrow) sorrel::toolkit::Button);
        if (!button || !button->setup(&setup, static_cast<std::int32_t>(L::kTagFooterButton), static_cast<int>(b)) ||
            !addControl(button.get(), false))
            return false;
        button->setListener(this);
        button->show(false);
    }
    if (!programMenu_.create())
        return false;
    // The items are only created here with empty text. RenameProgramMenu fills in their names and
    // the check mark.
    for (int program = 0; program < F::kProgramMenuItems; ++program)
        programMenu_.insertItem(-1, program + 1, "", 0);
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
    // Selecting the program already showing does nothing, so a typed or dragged number that has
    // not changed does not reload the program.
    if (program != CurrentProgram())
        plugin_->setProgram(program);
}

// Drawing and the plug-in's notices.

void CM4417FooterLayer::drawBackground()
{
    // After the picture is drawn, the LCD text is refreshed from the plug-in and every control is
    // updated before the layer is redrawn.
    if (const sorrel::toolkit::Bitmap* picture = Image(F::kBackground); picture != nullptr && getOffscreen() != nullptr)
        getOffscreen()->drawBitmap(0, 0, kWidth, kHeight, *picture, 0, 0);
    OnProgramChanged(CurrentProgram(), false);
    for (sorrel::toolkit::Control* control : GetControls())
        control->update(true, false);
    redrawLayer(false);
}

void CM4417FooterLayer::OnProgramChanged(int program, bool flag)
{
    // The index is set first, and the text is then rewritten from the plug-in's current name by
    // OnProgramNameChanged.
    if (fields_[kNumberField])
        fields_[kNumberField]->setIndex(program, true);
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
    // Any field still being edited gives up the keyboard, so the text written below is not
    // overwritten by an edit in progress.
    for (auto& field : fields_)
        if (field->isEditing())
            field->releaseKeyFocus();
    const auto [program, edited] =
        editor_->WithPlugin([](CM4417Vst& plugin) { return std::pair{plugin.getProgram(), plugin.isEdited()}; });
    char number[16] = {};
    // For example, program 7 gives "007::" while stored and "007*:" after a change.
    std::snprintf(number, sizeof number, "%03d%c:", program, edited ? '*' : ':');
    fields_[kNumberField]->setText(number, true);
    fields_[kNameField]->setText(name != nullptr ? name : "", true);
}

void CM4417FooterLayer::OnModifiedChanged() { ShowProgram(); }

void CM4417FooterLayer::ShowProgram() { OnProgramChanged(CurrentProgram(), false); }

void CM4417FooterLayer::OnViewChanged(int view)
{
    // Only the button whose index equals the view is lit. For example, view 1 lights kEdit and
    // darkens all the others.
    for (std::size_t b = 0; b < buttons_.size(); ++b)
        SetButtonIndex(static_cast<int>(b), static_cast<int>(b) == view ? 1 : 0);
}

void CM4417FooterLayer::SetButtonIndex(int button, int index)
{
    if (button >= 0 && button < kButtonCount && buttons_[static_cast<std::size_t>(button)])
        buttons_[static_cast<std::size_t>(button)]->setIndex(index, true);
}

void CM4417FooterLayer::RenameProgramMenu()
{
    const int current = CurrentProgram();
    for (int program = 0; program < F::kProgramMenuItems; ++program) {
        char name[kNameBufferSize] = {};
        editor_->WithPlugin([program, &name](CM4417Vst& plugin) {
            // Each name is requested cut to kMenuNameLength characters, and the format below cuts
            // it again. For example, program 5 named Bass becomes "05: Bass".
            return plugin.getProgramNameAt(program, name, static_cast<VstInt32>(kMenuNameLength), true);
        });
        char text[kNameBufferSize + 8] = {};
        std::snprintf(text, sizeof text, "%02d: %.*s", program, static_cast<int>(kMenuNameLength), name);
        programMenu_.setItemText(program, text);
        // Only the current program's item carries a check mark.
        programMenu_.checkItem(program, program == current);
    }
}

// The user.

void CM4417FooterLayer::onValueChanged(sorrel::toolkit::Control* control, std::int32_t value)
{
    // Buttons are recognised by tag. The number field is matched by pointer, and its new value is
    // taken as a program number.
    if (isTag(control, L::kTagFooterButton))
        PressButton(control->getSubTag());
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
        // Because kMain is 0, the first three buttons ask for views 0, 1 and 2, which matches the
        // button that OnViewChanged lights for each view.
        editor_->RequestView(button - kMain);
        break;
    case F::ButtonAction::ToggleList:
        // List modes 0 and 1 close the list, and any other mode opens it in mode 0.
        if (editor_->GetListMode() == 0 || editor_->GetListMode() == 1)
            editor_->CloseProgList();
        else
            editor_->OpenProgList(0);
        break;
    case F::ButtonAction::Write:
        // In write mode the editor's write path runs; otherwise the plug-in writes the current
        // program directly. Either way the host display is refreshed afterwards.
        if (editor_->WithPlugin([](CM4417Vst& plugin) { return plugin.isWriteMode(); }))
            editor_->WriteProgram();
        else
            editor_->WithPlugin([](CM4417Vst& plugin) { return plugin.writeCurrentProgram(); });
        plugin_->updateDisplay();
        break;
    case F::ButtonAction::PreviousProgram:
        // Stepping stops at the ends and does not wrap. At program 0 the previous button does
        // nothing, and at the last program the next button does nothing.
        if (const int program = CurrentProgram(); program - 1 >= 0)
            Select(program - 1);
        break;
    case F::ButtonAction::NextProgram:
        if (const int program = CurrentProgram(); program + 1 < plugin_->getProgramCount())
            Select(program + 1);
        break;
    }
}

void CM4417FooterLayer::onTextChanged(sorrel::toolkit::Control* control, const char* text)
{
    if (control == fields_[kNumberField].get()) {
        // Unreadable text parses as 0. The result is clamped to the program range: with 100
        // programs, typing 250 selects 99 and typing -4 selects 0.
        const long typed = std::strtol(text != nullptr ? text : "", nullptr, 10);
        const long last = plugin_->getProgramCount() - 1;
        Select(static_cast<int>(typed < 0 ? 0 : typed > last ? last : typed));
    } else if (control == fields_[kNameField].get()) {
        // Only the edit buffer's name changes here. The name is not stored to a program slot until
        // it is written.
        editor_->WithPlugin([text](CM4417Vst& plugin) {
            plugin.setEditBufferName(text != nullptr ? text : "");
            return 0;
        });
        plugin_->updateDisplay();
    }
    // What was typed gives way to what the plug-in holds now.
    ShowProgram();
}

bool CM4417FooterLayer::onPreLButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    // Pressing anything other than an LCD field drops the keyboard focus. Returning false still
    // lets the control handle the press.
    if (!isTag(control, L::kTagFooterField))
        editor_->getKeyFocus().releaseFocus(nullptr);
    return false;
}

bool CM4417FooterLayer::onLButtonDown(sorrel::toolkit::MouseRouter*, int, int, sorrel::toolkit::Modifiers)
{
    // A press on the bare footer also drops the focus, and returning true means nothing else
    // handles it.
    editor_->getKeyFocus().releaseFocus(nullptr);
    return true;
}

bool CM4417FooterLayer::onPreLButtonDblClk(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    if (!isTag(control, L::kTagFooterField))
        return false;
    auto* field = static_cast<sorrel::toolkit::EditText*>(control);
    if (field == fields_[kNumberField].get()) {
        char number[16] = {};
        // The number field is given the bare three-digit number, without the edited mark, so the
        // edit starts from digits alone. For example, program 7 shows "007".
        std::snprintf(number, sizeof number, "%03d", CurrentProgram());
        field->setText(number, true);
    }
    field->enterEditMode();
    return true;
}

bool CM4417FooterLayer::onControlRButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    if (control != fields_[kNameField].get())
        return false;
    // The names are refreshed just before the menu is shown, so the menu reflects renames and the
    // current check mark.
    RenameProgramMenu();
    // The editor is told about the menu for as long as show runs, and it is cleared as soon as
    // show returns.
    editor_->SetOpenMenu(&programMenu_);
    const int chosen = programMenu_.show(F::kProgramMenuAt.x, F::kProgramMenuAt.y, editor_->getNativeWindow());
    editor_->ClearOpenMenu();
    // A negative result, or an index past the program count, selects nothing.
    if (chosen >= 0 && chosen < plugin_->getProgramCount())
        Select(chosen);
    return true;
}

bool CM4417FooterLayer::onPreMouseMove(sorrel::toolkit::Control*, int, int, sorrel::toolkit::Modifiers)
{
    // A hand cursor is set over any control, and returning false leaves the move to the control.
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get())
        mouse->setCursor(kHandCursor);
    return false;
}

bool CM4417FooterLayer::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    return false;
}

void CM4417FooterLayer::Idle(int)
{
    // Each field is given idle time and each button is updated without a full redraw.
    for (auto& field : fields_)
        field->onIdle();
    for (auto& button : buttons_)
        button->update(false, false);
    // Over the footer no parameter is under the mouse.
    sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get();
    // The tip is cleared only when no control has captured the mouse, a parameter tip is showing,
    // and the mouse was last inside this layer's rect in the editor window.
    if (mouse != nullptr && mouse->getCapture() == nullptr && editor_->GetShownParameter() >= 0 &&
        mouse->getLastWindow() == editor_ && getRect().contains(mouse->getLastClient().x, mouse->getLastClient().y))
        editor_->ShowParameterTip(nullptr, nullptr);
}

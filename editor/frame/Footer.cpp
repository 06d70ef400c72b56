/*
 * Builds and runs the footer layer: a row of LCD edit fields and buttons created from the layout
 * tables, plus a program popup menu. What the footer shows comes from the editor port.
 * onProgramChanged and onProgramNameChanged rewrite the number and name fields from the port's
 * program state, and drawBackground repaints through them. User actions go the other way: button
 * presses, number drags or typed numbers, typed names and menu picks call the port or the frame's
 * views, and the fields are then refilled from the port. The controls are owned here by unique
 * pointers but registered with the layer as raw pointers, so canClose takes them off the layer
 * before freeing them.
 */
#include "editor/frame/Footer.h"

#include "toolkit/controls/Button.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/Frame.h"
#include "editor/frame/PanelControls.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "editor/layout/FrameLayout.h"

#include <cstdio>
#include <new>
#include <string>

namespace sorrel::editor {

namespace L = sorrel::layout;
namespace F = sorrel::layout::footer;

namespace {

// Size of a program name in the menu text; renameProgramMenu adds 8 bytes for the "NN: " prefix
// and the terminator.
constexpr int kNameBufferSize = 64;
// The %.*s precision in renameProgramMenu cuts each name to this many characters, so a longer name
// shows only its first 22.
constexpr std::size_t kMenuNameLength = 22;

// The program a typed number names, or -1 for text that is not a number of one of
// the bank's programs: such text changes nothing rather than landing somewhere else.
int typedProgram(const char* text, int programCount)
{
    // Null or empty text is no number, so it selects nothing.
    if (text == nullptr || *text == '\0')
        return -1;
    int program = 0;
    // Digits build the value left to right, and the bound is checked after each one, so the value
    // never passes programCount and cannot overflow. With 128 programs, "12" gives 1, then 12, and
    // returns 12. "200" fails at 200, "007" gives 7, and "1a" fails on the letter.
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9')
            return -1;
        program = program * 10 + (*at - '0');
        if (program >= programCount)
            return -1;
    }
    return program;
}

} // namespace

Footer::Footer() = default;

// Frees the owned controls if canClose has not already done so.
Footer::~Footer() { destroyControls(); }

bool Footer::onCreate()
{
    // A partial build is undone: the controls made before the failing step are freed, and false
    // reports that the layer was not made.
    if (!createControls()) {
        destroyControls();
        return false;
    }
    refreshLater(toolkit::Paint::Later);
    return true;
}

bool Footer::canClose()
{
    // Drawing is suspended and the controls are taken off the layer before their unique pointers
    // free them, so the layer keeps no pointer to a freed control. Closing is never refused.
    setSuspended(true);
    removeAllControls();
    programMenu_.destroy();
    destroyControls();
    return true;
}

bool Footer::createControls()
{
    const sorrel::toolkit::Bitmap* background = imageAt(F::kBackground);
    // Each slot of fields_ gets an edit field placed and limited by the kFields entry at the same
    // index. kNumberField and kNameField index both arrays.
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const F::FieldPlace& place = F::kFields[f];
        sorrel::toolkit::EditTextSetup setup;
        setup.head = headOver(place.rect, imageAt(F::kFont), background);
        setup.glyphWidth = L::proglist::kGlyphWidth;
        setup.characters = place.characters;
        setup.indexMin = place.indexMinimum;
        setup.indexMax = place.indexMaximum;
        // Selected text in the LCD's inverse: its own colour on the ink.
        setup.selectionFont = imageAt(F::kSecondFont);
        auto& field = fields_[f];
        // A nothrow allocation gives null on failure, which ends the build with false instead of
        // throwing.
        field.reset(new (std::nothrow) sorrel::toolkit::EditText);
        if (!field || !field->setupFramed(&setup, tagOf(L::kTagFooterField), static_cast<int>(f)))
            return false;
        // The LCD shows no focus frame and a press does not take the keyboard.
        field->setFocusFrameColour(0);
        field->setMargin(0);
        field->setWantsFocus(false);
        // The LCD does not scroll: no more characters than it shows.
        field->getEngine().setMaxLength(place.characters);
        // The field is registered with the layer before it gets its listener and is shown. Any
        // failure returns false, and onCreate frees what was built.
        if (!addControl(field.get(), toolkit::Dirty::Leave))
            return false;
        field->setListener(this);
        field->show(toolkit::Dirty::Leave);
    }
    // Buttons follow kButtons by index in the same way. The index becomes the button's sub-tag,
    // which onValueChanged hands to pressButton.
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        const F::ButtonPlace& place = F::kButtons[b];
        sorrel::toolkit::FramesSetup setup;
        setup.head = headOver(place.rect, imageAt(place.image), background);
        setup.frames = place.frames;
        auto& button = buttons_[b];
        button.reset(new (std::nothrow) sorrel::toolkit::Button);
        if (!button || !button->setup(&setup, tagOf(L::kTagFooterButton), static_cast<int>(b)) ||
            !addControl(button.get(), toolkit::Dirty::Leave))
            return false;
        button->setListener(this);
        button->show(toolkit::Dirty::Leave);
    }
    if (!programMenu_.create())
        return false;
    // One item per program slot, with ids program + 1 and empty text; renameProgramMenu then fills
    // in the numbers, the names and the check mark.
    for (int program = 0; program < F::kProgramMenuItems; ++program)
        programMenu_.insertItem(-1, program + 1, "", 0);
    renameProgramMenu();
    return true;
}

void Footer::destroyControls()
{
    // Resetting frees each control; a slot that is already empty stays empty.
    for (auto& field : fields_)
        field.reset();
    for (auto& button : buttons_)
        button.reset();
}

int Footer::currentProgram() const { return port().currentProgram(); }

void Footer::select(int program)
{
    // Selecting the program that is already current would tell the host nothing, so that case is
    // skipped.
    if (program != currentProgram())
        port().selectProgram(program);
}

// Drawing and the plug-in's notices.

void Footer::drawBackground()
{
    // The bitmap is drawn only when it loaded and an offscreen exists; the controls are repainted
    // in any case.
    if (const sorrel::toolkit::Bitmap* picture = imageAt(F::kBackground); picture != nullptr && getOffscreen() != nullptr)
        getOffscreen()->drawBitmap(0, 0, kWidth, kHeight, *picture, 0, 0);
    // Both fields are rewritten from the port before every control is forced to repaint, so the
    // LCD shows current state rather than stale text.
    onProgramChanged(currentProgram());
    for (sorrel::toolkit::Control* control : getControls())
        control->update(toolkit::Update::Always, toolkit::Paint::Later);
    redrawLayer(toolkit::Paint::Later);
}

void Footer::onProgramChanged(int program)
{
    // The number field's index follows the program, so a drag starts from the current one; then
    // the texts are rewritten.
    if (fields_[kNumberField])
        fields_[kNumberField]->setIndex(program, toolkit::Dirty::Mark);
    onProgramNameChanged(port().currentProgramName().data());
}

// The number field's four characters show three digits and the edited mark: a
// colon for a program as stored, an asterisk once it was changed.
void Footer::onProgramNameChanged(const char* name)
{
    if (!fields_[kNumberField] || !fields_[kNameField])
        return;
    // Any edit in progress ends before the field texts are replaced.
    for (auto& field : fields_)
        if (field->isEditing())
            field->releaseKeyFocus();
    // The number and edited mark come from the port's program state, not from an argument. Program
    // 5 as stored gives "005::", and once changed it gives "005*:".
    const auto [program, edited] = port().programState();
    char number[16] = {};
    std::snprintf(number, sizeof number, "%03d%c:", program, edited == plugin::Edited::Yes ? '*' : ':');
    fields_[kNumberField]->setText(number, toolkit::Dirty::Mark);
    fields_[kNameField]->setText(name != nullptr ? name : "", toolkit::Dirty::Mark);
}

void Footer::onModifiedChanged() { showProgram(); }

void Footer::showProgram() { onProgramChanged(currentProgram()); }

void Footer::onViewChanged(int view)
{
    // Only the button whose index equals the view is lit. View 1 lights kEdit alone, and a view
    // past the last button lights none.
    for (std::size_t b = 0; b < buttons_.size(); ++b)
        setButtonIndex(static_cast<int>(b), static_cast<int>(b) == view ? 1 : 0);
}

void Footer::setButtonIndex(int button, int index)
{
    // Indices out of range and buttons not yet built are ignored.
    if (button >= 0 && button < kButtonCount && buttons_[static_cast<std::size_t>(button)])
        buttons_[static_cast<std::size_t>(button)]->setIndex(index, toolkit::Dirty::Mark);
}

void Footer::renameProgramMenu()
{
    const int current = currentProgram();
    for (int program = 0; program < F::kProgramMenuItems; ++program) {
        const plugin::EditorPort::ProgramName name = port().programName(program);
        char text[kNameBufferSize + 8] = {};
        // Program 3 named "Bass" gives "03: Bass".
        std::snprintf(text, sizeof text, "%02d: %.*s", program, static_cast<int>(kMenuNameLength), name.data());
        programMenu_.setItemText(program, text);
        // Only the current program's item carries a check mark.
        programMenu_.checkItem(program, program == current);
    }
}

// The user.

void Footer::onValueChanged(sorrel::toolkit::Control* control, std::int32_t value)
{
    // Buttons are told apart by tag, and their sub-tag is the button index. A value change on the
    // number field comes from dragging it, and the value is the program to select.
    if (hasTag(control, L::kTagFooterButton))
        pressButton(control->getSubTag());
    else if (control == fields_[kNumberField].get())
        select(value);
}

void Footer::pressButton(int button)
{
    // The action comes from the kButtons entry at the pressed index.
    switch (F::kButtons[static_cast<std::size_t>(button)].action) {
    case F::ButtonAction::ShowMain:
    case F::ButtonAction::ShowEdit:
    case F::ButtonAction::ShowGlobal:
        // An open program list is closed before the view changes.
        if (editor_->views().isListWanted())
            editor_->views().closeProgList();
        // The view asked for is the button's index less kMain, so kEdit asks for view 1, which
        // matches how onViewChanged lights the buttons.
        editor_->views().requestView(button - kMain);
        break;
    case F::ButtonAction::ToggleList:
        // List modes 0 and 1 count as open and close the list; any other mode opens it in mode 0.
        if (editor_->views().getListMode() == 0 || editor_->views().getListMode() == 1)
            editor_->views().closeProgList();
        else
            editor_->views().openProgList(0);
        break;
    case F::ButtonAction::Write:
        // With write mode on, the views carry out the write; otherwise the current program is
        // written at once. Either way the host display is updated afterwards.
        if (port().writeMode() == plugin::WriteMode::On)
            editor_->views().writeProgram();
        else
            port().writeCurrentProgram();
        port().updateHostDisplay();
        break;
    case F::ButtonAction::PreviousProgram:
        // Stepping stops at program 0.
        if (const int program = currentProgram(); program - 1 >= 0)
            select(program - 1);
        break;
    case F::ButtonAction::NextProgram:
        // Stepping stops at the bank's last program.
        if (const int program = currentProgram(); program + 1 < port().programCount())
            select(program + 1);
        break;
    }
}

void Footer::onTextChanged(sorrel::toolkit::Control* control, const char* text)
{
    if (control == fields_[kNumberField].get()) {
        // Text that is not a program number selects nothing, and showProgram below puts the real
        // number back.
        if (const int program = typedProgram(text, port().programCount()); program >= 0)
            select(program);
    } else if (control == fields_[kNameField].get()) {
        // A null text renames the program to an empty name.
        port().renameProgram(text != nullptr ? text : "");
        port().updateHostDisplay();
    }
    // What was typed gives way to what the plug-in holds now.
    showProgram();
}

bool Footer::onPreLButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    // A press anywhere but on a field takes the keyboard focus away. The method returns false in
    // every case.
    if (!hasTag(control, L::kTagFooterField))
        editor_->getKeyFocus().releaseFocus(nullptr);
    return false;
}

bool Footer::onLButtonDown(sorrel::toolkit::MouseRouter*, int, int, sorrel::toolkit::Modifiers)
{
    // A press on the bare footer also drops the key focus, and this method returns true.
    editor_->getKeyFocus().releaseFocus(nullptr);
    return true;
}

bool Footer::onPreLButtonDblClk(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    // Only the fields react to a double click; other controls get false.
    if (!hasTag(control, L::kTagFooterField))
        return false;
    auto* field = static_cast<sorrel::toolkit::EditText*>(control);
    // The number field normally shows text such as "005::". Before editing, it is set to the plain
    // digits "005", because typedProgram rejects the colon and the asterisk.
    if (field == fields_[kNumberField].get()) {
        char number[16] = {};
        std::snprintf(number, sizeof number, "%03d", currentProgram());
        field->setText(number, toolkit::Dirty::Mark);
    }
    field->enterEditMode();
    return true;
}

bool Footer::onControlRButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    // Only the name field opens the menu; true means the click was handled here.
    if (control != fields_[kNameField].get())
        return false;
    // Names and the check mark are refreshed before showing. The menu is recorded as open with the
    // menus part only while the modal show runs.
    renameProgramMenu();
    editor_->menus().setOpenMenu(&programMenu_);
    const int chosen = programMenu_.show(F::kProgramMenuAt.x, F::kProgramMenuAt.y, editor_->getNativeWindow());
    editor_->menus().clearOpenMenu();
    // A result below 0 or past the bank's last program selects nothing.
    if (chosen >= 0 && chosen < port().programCount())
        select(chosen);
    return true;
}

bool Footer::onPreMouseMove(sorrel::toolkit::Control*, int, int, sorrel::toolkit::Modifiers)
{
    // Over any footer control the cursor becomes a hand; the method returns false.
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get())
        mouse->setCursor(kHandCursor);
    return false;
}

bool Footer::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    // Over the bare footer the cursor goes back to the arrow.
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    return false;
}

void Footer::idle(int)
{
    // Each field gets its idle tick, and buttons repaint only when marked dirty.
    for (auto& field : fields_)
        field->onIdle();
    for (auto& button : buttons_)
        button->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
    // Over the footer no parameter is under the mouse.
    sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get();
    // The tip is hidden only when no control holds the mouse capture, the tip shows a parameter,
    // and the mouse was last over this editor's window at a point inside the footer.
    if (mouse != nullptr && mouse->getCapture() == nullptr && editor_->tip().getShownParameter() >= 0 &&
        mouse->getLastWindow() == editor_ && getRect().contains(mouse->getLastClient().x, mouse->getLastClient().y))
        editor_->tip().show(nullptr, nullptr);
}

} // namespace sorrel::editor

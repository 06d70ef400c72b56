/*
 * Runs the program list layer: it draws each program as a numbered name cell, maps clicks to cells
 * and switches its buttons between browse and write mode. selected_ is the program picked and
 * highlighted_ the one drawn outlined; idle moves the outline when they differ, so clicks and
 * plug-in notices only set selected_. Confirming, cancelling and leaving write mode go through the
 * frame's views, which reopen or close the list, and canClose tears the buttons down and turns the
 * port's write mode off.
 */
#include "editor/frame/ProgramList.h"

#include "toolkit/controls/Button.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/Frame.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/NativeEvent.h"
#include "editor/layout/FrameLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace sorrel::editor {

namespace L = sorrel::layout;
namespace P = sorrel::layout::proglist;

namespace {

// Size of the name text buffer, before the extra room added for the number prefix.
constexpr int kNameBufferSize = 64;
// Characters drawn per cell; programAt also uses it for the column width.
constexpr int kCellCharacters = 20;

} // namespace

ProgramList::ProgramList() = default;

ProgramList::~ProgramList()
{
    for (auto& button : buttons_)
        button.reset();
}

bool ProgramList::onCreate()
{
    if (!createButtons())
        return false;
    if (const sorrel::toolkit::Bitmap* font = imageAt(P::kFont)) {
        glyphWidth_ = font->getWidth();
        // Glyph height is one 128th of the font image's height; e.g. 1152 pixels gives 9. Without
        // the font the defaults 6 and 9 stay.
        glyphHeight_ = font->getHeight() / 128;
    }
    // Forced, so the buttons get their browse faces and selected_ the playing program even though
    // mode_ already starts as browse.
    setMode(kBrowse, true);
    // The list takes key focus so Return and Escape reach onChar.
    if (sorrel::toolkit::KeyRouter* key = sorrel::toolkit::KeyRouter::get())
        key->setFocus(this);
    return true;
}

bool ProgramList::createButtons()
{
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        const P::ButtonPlace& place = P::kButtons[b];
        sorrel::toolkit::FramesSetup setup;
        setup.head.x = place.rect.x;
        setup.head.y = place.rect.y;
        setup.head.width = place.rect.width;
        setup.head.height = place.rect.height;
        setup.head.strip = imageAt(place.image);
        setup.frames = P::kButtonFrames;
        // Each button's sub-tag is its index in kButtons, which onValueChanged uses to find its
        // action.
        buttons_[b].reset(new (std::nothrow) sorrel::toolkit::Button);
        if (!buttons_[b] || !buttons_[b]->setup(&setup, static_cast<std::int32_t>(L::kTagListButton), static_cast<int>(b)) ||
            !addControl(buttons_[b].get(), toolkit::Dirty::Leave))
            return false;
        buttons_[b]->setListener(this);
        buttons_[b]->show(toolkit::Dirty::Leave);
    }
    return true;
}

bool ProgramList::canClose()
{
    setSuspended(true);
    removeAllControls();
    for (auto& button : buttons_)
        button.reset();
    // Closing in either mode turns the port's write mode off.
    port().setWriteMode(plugin::WriteMode::Off);
    return true;
}

void ProgramList::setMode(int mode, bool force)
{
    if (mode == mode_ && !force)
        return;
    mode_ = mode;
    // Browsing marks the playing program: a destination picked for a write that did not happen is forgotten.
    if (mode == kBrowse)
        selected_ = port().currentProgram();
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        if (!buttons_[b])
            continue;
        // Each button place carries one frame index per mode; a negative one means the button has
        // no face in that mode, so it is hidden.
        const int index = mode == kWrite ? P::kButtons[b].writeIndex : P::kButtons[b].browseIndex;
        if (index < 0) {
            buttons_[b]->hide(toolkit::Dirty::Mark);
        } else {
            buttons_[b]->setIndex(index, toolkit::Dirty::Mark);
            buttons_[b]->show(toolkit::Dirty::Mark);
        }
    }
    refreshLater(toolkit::Paint::Later);
}

// Drawing.

void ProgramList::drawBackground()
{
    sorrel::toolkit::OffscreenContext* context = getOffscreen();
    if (context == nullptr)
        return;
    context->clearRect(0, 0, kWidth, kHeight);
    context->setFillColor(P::kShade);
    context->fillRect(0, 0, kWidth, kHeight);
    context->setPenColor(P::kOutline);
    context->setPenWidth(1.0f);
    context->frameRect(P::kList.x, P::kList.y, P::kList.width - 1, P::kList.height - 1);
    // A full redraw outlines the selected cell and brings highlighted_ up to date, so idle has
    // nothing to move afterwards.
    highlighted_ = selected_;
    for (int program = 0; program < P::kColumns * P::kRows; ++program)
        drawCell(program, program == highlighted_);
    for (auto& button : buttons_)
        button->update(toolkit::Update::Always, toolkit::Paint::Later);
    redrawLayer(toolkit::Paint::Later);
}

void ProgramList::drawCell(int program, bool outlined)
{
    sorrel::toolkit::OffscreenContext* context = getOffscreen();
    // Out-of-range programs, such as the -1 that highlighted_ starts with, draw nothing.
    if (context == nullptr || program < 0 || program >= P::kColumns * P::kRows)
        return;
    const L::Rect box = P::cellBox(program);
    context->clearRect(box.x, box.y, box.width, box.height);
    // The layer's shade first, then the cell's own over it.
    context->setFillColor(P::kShade);
    context->fillRect(box.x, box.y, box.width, box.height);
    context->fillRect(box.x, box.y, box.width, box.height);
    if (outlined) {
        context->setPenColor(P::kOutline);
        context->setPenWidth(1.0f);
        context->frameRect(box.x, box.y, box.width - 1, box.height - 1);
    }
    // The current program as edited: a rename shows before it is written.
    const plugin::EditorPort::ProgramName name = port().programName(program);
    char text[kNameBufferSize + 8] = {};
    // E.g. program 5 named Brass gives "05: Brass"; only the first 20 characters are drawn.
    std::snprintf(text, sizeof text, "%02d: %s", program, name.data());
    if (const sorrel::toolkit::Bitmap* font = imageAt(P::kFont)) {
        const L::Point at = P::cellText(program);
        context->drawText(at.x, at.y, text, std::min(kCellCharacters, static_cast<int>(std::strlen(text))), *font,
                          glyphWidth_, glyphHeight_);
    }
    redrawArea(box.x, box.y, box.width, box.height, toolkit::Paint::Later);
}

void ProgramList::idle(int)
{
    // Only the two cells whose outline changes are redrawn.
    if (highlighted_ != selected_) {
        const int old = highlighted_;
        highlighted_ = selected_;
        drawCell(old, false);
        drawCell(highlighted_, true);
    }
    for (auto& button : buttons_)
        button->update(toolkit::Update::IfDirty, toolkit::Paint::Later);
}

// The plug-in's notices.

void ProgramList::onProgramChanged(int program)
{
    // In write mode a program change from the plug-in leaves the chosen destination alone.
    if (mode_ == kBrowse)
        selected_ = program;
}

void ProgramList::onProgramNameChanged(const char*) { onModifiedChanged(); }

void ProgramList::onModifiedChanged()
{
    const int current = port().currentProgram();
    drawCell(current, current == highlighted_);
}

// The user.

int ProgramList::programAt(int x, int y) const
{
    // Cells start 8 pixels right and 4 down from the list's corner; each column is 20 glyphs plus
    // 16 pixels wide and each row a glyph plus 8 high. With 6 by 9 glyphs, a point 140 right and
    // 20 down of that origin gives column 1, row 1, so program kRows + 1, as programs run down
    // each column first.
    const int dx = x - P::kList.x - 8;
    const int dy = y - P::kList.y - 4;
    if (dx < 0 || dy < 0)
        return -1;
    const int column = dx / (kCellCharacters * glyphWidth_ + 16);
    const int row = dy / (glyphHeight_ + 8);
    if (column >= P::kColumns || row >= P::kRows)
        return -1;
    return row + P::kRows * column;
}

bool ProgramList::onLButtonDown(sorrel::toolkit::MouseRouter*, int x, int y, sorrel::toolkit::Modifiers)
{
    const int program = programAt(x, y);
    if (program < 0)
        return true;
    // In write mode a click only picks the destination; in browse mode it selects a different
    // program on the plug-in and leaves selected_ to onProgramChanged.
    if (mode_ == kWrite) {
        selected_ = program;
    } else if (program != port().currentProgram()) {
        port().selectProgram(program);
    }
    return true;
}

bool ProgramList::onLButtonDblClk(sorrel::toolkit::MouseRouter*, int x, int y, sorrel::toolkit::Modifiers)
{
    const int program = programAt(x, y);
    if (program < 0)
        return true;
    // In browse mode a double click closes the list, the first click having already selected the
    // program; in write mode it writes into the clicked slot at once.
    if (mode_ == kBrowse) {
        editor_->views().closeProgList();
    } else {
        port().writeProgram(program);
        port().sendPendingDisplayUpdate();
        leaveWriteMode();
    }
    return true;
}

bool ProgramList::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    return true;
}

void ProgramList::leaveWriteMode()
{
    port().setWriteMode(plugin::WriteMode::Off);
    // Write mode returns to the browse list if that was the mode before, otherwise the list
    // closes.
    if (editor_->views().getPreviousListMode() == kBrowse)
        editor_->views().openProgList(kBrowse);
    else
        editor_->views().closeProgList();
}

void ProgramList::confirm()
{
    if (mode_ != kWrite) {
        editor_->views().closeProgList();
        return;
    }
    // OK writes to highlighted_, the outlined cell, which can lag selected_ until the next idle.
    if (highlighted_ >= 0) {
        const int program = highlighted_;
        port().writeProgram(program);
    }
    port().sendPendingDisplayUpdate();
    leaveWriteMode();
}

void ProgramList::cancel()
{
    if (mode_ == kWrite)
        leaveWriteMode();
    else
        editor_->views().closeProgList();
}

bool ProgramList::onChar(sorrel::toolkit::KeyRouter*, std::uint32_t code, std::uint32_t)
{
    if (code == sorrel::toolkit::kKeyReturn)
        confirm();
    else if (code == sorrel::toolkit::kKeyEscape)
        cancel();
    else
        return false;
    return true;
}

void ProgramList::onValueChanged(sorrel::toolkit::Control* control, std::int32_t)
{
    // The sub-tag set in createButtons indexes the button's place and so its action.
    switch (P::kButtons[static_cast<std::size_t>(control->getSubTag())].action) {
    case P::ButtonAction::LoadBank:
        editor_->fileDialogs().loadBankDialog();
        break;
    case P::ButtonAction::SaveBank:
        editor_->fileDialogs().saveBankDialog();
        break;
    case P::ButtonAction::LoadProgram:
        editor_->fileDialogs().loadProgramDialog();
        break;
    case P::ButtonAction::SaveProgram:
        editor_->fileDialogs().saveProgramDialog();
        break;
    // OK and Cancel act only in write mode; in browse mode they do nothing.
    case P::ButtonAction::Ok:
        if (mode_ == kWrite)
            confirm();
        break;
    case P::ButtonAction::Cancel:
        if (mode_ == kWrite)
            cancel();
        break;
    case P::ButtonAction::Write:
        editor_->views().openProgList(kWrite);
        break;
    }
}

} // namespace sorrel::editor

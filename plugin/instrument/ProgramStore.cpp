/*
 * Keeps the bank image, the edit buffer that is played and edited, the compare buffer and the
 * current program number, and reports edited-state, name and program changes as notices. bank_
 * stays null until reset() runs, so reset() must come before any call that reads the bank. Writing
 * copies the edit buffer into a slot. Loading copies a slot back but keeps the wheel values.
 */
#include "plugin/instrument/ProgramStore.h"

#include "plugin/instrument/Instrument.h"
#include "plugin/records/ParameterIndices.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

// Host program names get 16 characters plus the terminator.
constexpr std::size_t kHostProgramNameLength = 16;

} // namespace

ProgramStore::ProgramStore(Instrument& instrument) : instrument_(instrument) {}

ProgramStore::~ProgramStore() = default;

void ProgramStore::reset() { bank_ = std::make_unique<BankImage>(); }

void ProgramStore::loadFactoryBank()
{
    bank_->global = factoryGlobalBlock();
    // Every slot starts as the init program.
    std::fill(bank_->slots, bank_->slots + kProgramCount, initProgram());
    bank_->program = 0;
    bank_->edited = 0;
    bank_->edit = bank_->slots[0];
    loadIntoEditBuffer(0);
    storeCompareBuffer();
}

void ProgramStore::replaceBank(const BankImage& image)
{
    *bank_ = image;
    // The edit buffer, compare buffer and current program all come from the image; the edited flag
    // is left as it was.
    edit_.assign(image.edit);
    compare_ = image.compare;
    current_ = image.program;
}

void ProgramStore::setEdited(Edited edited)
{
    // A notice goes out only when the state really changes.
    if (edited_ == edited)
        return;
    edited_ = edited;
    instrument_.notices().notify(notice::EditedChanged{edited});
}

void ProgramStore::renameEditBuffer(const char* name)
{
    // strnlen stops at the maximum length, so a longer or unterminated name is cut there.
    const std::string_view bounded(name, strnlen(name, kProgramNameMaxLength));
    if (bounded == edit_.name())
        return;
    edit_.setName(bounded);
    setEdited(Edited::Yes);
    instrument_.notices().notify(notice::ProgramNameChanged::of(edit_.name()));
}

const ProgramRecord& ProgramStore::hostRecord(int program) const
{
    // The current program is read from the edit buffer, so hosts see unsaved edits.
    return program == current_ ? edit_ : bank_->slots[program];
}

bool ProgramStore::copyHostName(int program, char* text) const
{
    if (program < 0 || program >= kProgramCount)
        return false;
    hostRecord(program).copyName(text, kHostProgramNameLength + 1);
    return true;
}

void ProgramStore::copyName(int program, char* text, std::size_t size) const { hostRecord(program).copyName(text, size); }

bool ProgramStore::write(int program)
{
    if (program < 0 || program >= kProgramCount)
        return false;
    bank_->slots[program].assign(edit_);
    return true;
}

bool ProgramStore::writeAndSelect(int program)
{
    if (program < 0 || program >= kProgramCount || !write(program))
        return false;
    // The engine already plays what was written; nothing is resent.
    current_ = program;
    // The compare buffer is stored while the edit buffer still holds exactly what was written,
    // before the slot is reloaded.
    storeCompareBuffer();
    loadIntoEditBuffer(program);
    instrument_.notices().notify(notice::ProgramChanged{program});
    setEdited(Edited::No);
    markDisplayUpdate();
    instrument_.notices().notify(notice::ProgramWritten{program});
    return true;
}

void ProgramStore::loadIntoEditBuffer(int program)
{
    // The wheels follow the player, not the program.
    const float pitchBend = edit_.value(kParamPitchBend);
    // Both wheel values are read before the assign overwrites them.
    const float modulation = edit_.value(kParamModulation);
    edit_.assign(bank_->slots[program]);
    edit_.setValue(kParamPitchBend, pitchBend);
    edit_.setValue(kParamModulation, modulation);
}

} // namespace sorrel::plugin

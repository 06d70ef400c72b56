// The programs: the bank, the edit and compare buffers, the current program and
// whether the edit buffer differs from it.
#pragma once

#include "plugin/instrument/Choices.h"
#include "plugin/records/BankImage.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace sorrel::plugin {

class Instrument;

class ProgramStore {
public:
    static constexpr int kProgramCount = 32;

    explicit ProgramStore(Instrument& instrument);
    ~ProgramStore();

    // A new bank, before the engine is known to exist.
    void reset();
    // Factory programs in every slot, program 0 in the edit and compare buffers.
    void loadFactoryBank();
    // Bank, buffers and current program from a bank chunk.
    void replaceBank(const sorrel::BankImage& image);

    const sorrel::ProgramRecord& editBuffer() const { return edit_; }
    sorrel::ProgramRecord& editBuffer() { return edit_; }
    const sorrel::ProgramRecord& compareBuffer() const { return compare_; }
    const sorrel::BankImage& bankImage() const { return *bank_; }
    sorrel::GlobalBlock& globalBlock() { return bank_->global; }

    // Read from any thread; -1 before the first program is selected.
    int current() const { return current_; }
    void setCurrent(int program) { current_ = program; }

    bool isEdited() const { return edited_ == Edited::Yes; }
    void setEdited(Edited edited);
    WriteMode writeMode() const { return writeMode_; }
    void setWriteMode(WriteMode mode) { writeMode_ = mode; }

    void renameEditBuffer(const char* name);
    // The name as hosts get it: 16 characters and a terminating zero. The current
    // program's comes from the edit buffer.
    bool copyHostName(int program, char* text) const;
    void copyName(int program, char* text, std::size_t size) const;

    bool write(int program);
    // Writes the edit buffer and makes the written program current, unedited.
    bool writeAndSelect(int program);
    bool writeCurrentAndSelect() { return writeAndSelect(current_); }
    void storeCompareBuffer() { compare_ = edit_; }
    void setStoredProgram(int program) { bank_->program = program; }
    int storedProgram() const { return bank_->program; }
    void loadIntoEditBuffer(int program);

    // Set under the instance lock, taken and sent by whichever host call comes out of it.
    void markDisplayUpdate() { displayUpdatePending_ = true; }
    bool takeDisplayUpdate() { return displayUpdatePending_.exchange(false); }
    void clearDisplayUpdate() { displayUpdatePending_ = false; }

private:
    const sorrel::ProgramRecord& hostRecord(int program) const;

    Instrument& instrument_;
    sorrel::ProgramRecord edit_;
    sorrel::ProgramRecord compare_;
    std::unique_ptr<sorrel::BankImage> bank_;
    std::atomic<std::int32_t> current_{0};
    std::atomic<bool> displayUpdatePending_{false};
    Edited edited_ = Edited::No;
    WriteMode writeMode_ = WriteMode::Off;
};

} // namespace sorrel::plugin

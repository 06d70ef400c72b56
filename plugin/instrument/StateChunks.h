// Host chunks: the edit buffer alone, or the whole bank with its trailer; building
// them, and checking and applying them. Callers hold the instance lock.
#pragma once

#include "plugin/instrument/Choices.h"
#include "plugin/records/BankImage.h"

#include <memory>

namespace sorrel::plugin {

class Instrument;

class StateChunks {
public:
    explicit StateChunks(Instrument& instrument);
    ~StateChunks();

    static int size(StateKind kind);
    // Points data at the chunk, valid until the next build; answers its size, or 0.
    int build(void** data, StateKind kind);
    // Answers 1, or 0 with the state unchanged.
    int apply(const void* data, int size, StateKind kind);
    // Inflates a compressed bank chunk into the shared decompression buffer: its length
    // with the 16-byte header, or 0. Hold the compression lock while using the result.
    static int decompress(const void* chunk, int size);

private:
    int applyRecords(const void* data, int size, StateKind kind);
    bool applyProgramChunk(const void* data, int size);
    bool applyBankChunk(const void* data, int size);

    Instrument& instrument_;
    // What build hands out.
    sorrel::ProgramRecord programChunk_;
    std::unique_ptr<sorrel::BankImage> bankChunk_;
};

} // namespace sorrel::plugin

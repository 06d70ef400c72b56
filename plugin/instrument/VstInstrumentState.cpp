// Building and applying chunks: the edit buffer alone, or the whole bank with its trailer.
#include "plugin/instrument/VstInstrument.h"

#include "plugin/records/ParameterIndices.h"
#include "plugin/records/RecordUpgrade.h"
#include "plugin/framework/SharedResources.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

// Both program and bank records begin with this header, so shorter input is refused before its
// magic is read.
constexpr std::size_t kRecordHeaderSize = 16; // magic, size, version, flags
// The flags byte sits at offset 12, after the magic, size and version fields.
constexpr std::size_t kFlagsByte = 12;
constexpr std::uint8_t kCompressedFlag = 2;
constexpr int kKeys = 128;

// Reads the first four bytes by copying, so the input needs no alignment; every caller has already
// ensured at least a full header is present.
std::uint32_t magicOf(const void* data)
{
    std::uint32_t magic;
    std::memcpy(&magic, data, sizeof magic);
    return magic;
}

// A bank counts as compressed only when it is long enough for a header, carries the bank magic,
// and has the compressed bit set in its flags byte.
bool isCompressedBank(const void* data, VstInt32 size)
{
    return static_cast<std::size_t>(size) >= kRecordHeaderSize && magicOf(data) == kGlobalMagic &&
           (static_cast<const std::uint8_t*>(data)[kFlagsByte] & kCompressedFlag) != 0;
}

// Shorter chunks are padded with zeros, longer ones cut.
template <typename Record>
void copyPadded(Record& record, const void* data, VstInt32 size)
{
    std::memcpy(&record, data, std::min(static_cast<std::size_t>(size), sizeof(Record)));
}

} // namespace

VstInt32 VstInstrument::getChunkSize(bool program) { return program ? kProgramRecordSize : kBankImageSize; }

VstInt32 VstInstrument::buildChunk(void** data, bool program)
{
    if (program) {
        // The chord held in the engine is written into the edit buffer first, so the chunk carries
        // it.
        recordChordMemoryFromEngine();
        // The edit buffer is copied into programChunk, and the host is handed that copy's address.
        programChunk = programs().editBuffer();
        *data = &programChunk;
        return getChunkSize(true);
    }
    // The bank image is allocated on first use without throwing; if allocation fails, 0 is
    // returned and no data pointer is set.
    if (bankChunk == nullptr)
        bankChunk.reset(new (std::nothrow) BankImage());
    if (bankChunk == nullptr)
        return 0;
    *bankChunk = programs().bankImage();
    // The trailer is refreshed from the live state: current program, edited flag, zeroed reserved
    // bytes, and copies of the edit and compare buffers.
    bankChunk->program = programs().current();
    bankChunk->edited = isEdited() ? 1 : 0;
    std::fill(std::begin(bankChunk->reserved), std::end(bankChunk->reserved), 0);
    bankChunk->edit = programs().editBuffer();
    bankChunk->compare = programs().compareBuffer();
    *data = bankChunk.get();
    return getChunkSize(false);
}

VstInt32 VstInstrument::applyChunk(const void* data, VstInt32 size, bool program)
{
    // Null or empty input returns 0 before any notice is sent.
    if (data == nullptr || size <= 0)
        return 0;
    notify(notice::ChunkLoading{});
    // Program chunks and uncompressed banks are applied directly; only a compressed bank goes
    // through the shared inflater.
    if (program || !isCompressedBank(data, size))
        return applyRecords(data, size, program);
    // The decompression buffer is shared, so the lock is held from inflating until the records
    // have been applied from that buffer.
    std::lock_guard<std::recursive_mutex> guard(SharedResources::compressionLock());
    const VstInt32 inflated = decompressData(data, size);
    return inflated != 0 ? applyRecords(SharedResources::decompressionBuffer(), inflated, false) : 0;
}

VstInt32 VstInstrument::applyRecords(const void* data, VstInt32 size, bool program)
{
    // Anything that does not start like our records is refused before it changes state.
    if (static_cast<std::size_t>(size) < kRecordHeaderSize)
        return 0;
    // On failure this returns 0 and sends no reload notice.
    if (!(program ? applyProgramChunk(data, size) : applyBankChunk(data, size)))
        return 0;
    notify(notice::ProgramsReloaded{});
    return 1;
}

bool VstInstrument::applyProgramChunk(const void* data, VstInt32 size)
{
    if (magicOf(data) != kProgramMagic)
        return false;
    ProgramRecord loaded;
    copyPadded(loaded, data, size);
    upgradeProgram(loaded);
    // The fade starts before the edit buffer is replaced and the engine is reset.
    fade_.start();
    programs().editBuffer().assign(loaded);
    resetEngineForChunk();
    // A loaded program marks the edit buffer as edited.
    programs().setEdited(Edited::Yes);
    return true;
}

bool VstInstrument::applyBankChunk(const void* data, VstInt32 size)
{
    if (magicOf(data) != kGlobalMagic)
        return false;
    std::unique_ptr<BankImage> loaded(new (std::nothrow) BankImage());
    if (loaded == nullptr)
        return false;
    copyPadded(*loaded, data, size);
    upgradeBank(*loaded);
    programs().replaceBank(*loaded);
    resetEngineForChunk();
    // The edited flag comes from the saved trailer, so a bank saved with edits reloads as edited.
    programs().setEdited(loaded->edited != 0 ? Edited::Yes : Edited::No);
    // A bank sounds as it was saved, tuning included.
    globals().sendTuning();
    return true;
}

// Every key gets a note off at frame 0; then Hold is cleared, key assign is set to poly and the
// voice count is zeroed before the program is sent.
void VstInstrument::resetEngineForChunk()
{
    for (int key = 0; key < kKeys; ++key)
        engine->queueNoteOff(0, key, 0);
    fade_.send(sorrel::engine::kInputHold, 0.0f, 0);
    fade_.send(sorrel::engine::kInputKeyAssignPoly, 1.0f, 0);
    fade_.send(sorrel::engine::kInputVoicesTotal, 0.0f, 0);
    sendProgramToEngine();
    // Rebuilds the voice layout even when the count did not change.
    fade_.send(sorrel::engine::kInputVoicesTotal, 0.0f, 0);
    fade_.send(sorrel::engine::kInputVoicesTotal, programs().editBuffer().value(kParamVoicesTotal), 0);
}

} // namespace sorrel::plugin

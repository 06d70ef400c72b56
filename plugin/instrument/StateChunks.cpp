/*
 * Builds and applies the chunks a host saves and restores. A program chunk is a copy of the edit
 * buffer, while a bank chunk is the stored bank with the current program number, the edited flag
 * and both buffers written into it. Applying a chunk checks its size and magic, copies it into a
 * fresh record, upgrades that record and only then replaces the edit buffer or the bank, resets
 * the engine and sends ProgramsReloaded. A compressed bank is first inflated into the buffer
 * shared by all instances, under the compression lock.
 */
#include "plugin/instrument/StateChunks.h"

#include "plugin/framework/Trace.h"
#include "plugin/instrument/Instrument.h"

#include "plugin/records/ParameterIndices.h"
#include "plugin/records/RecordUpgrade.h"
#include "plugin/framework/SharedResources.h"
#include "engine/core/Engine.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

constexpr std::size_t kRecordHeaderSize = 16; // magic, size, version, flags
// The flags word starts at byte 12 of the header; the value 2 in its first byte marks a compressed
// bank.
constexpr std::size_t kFlagsByte = 12;
constexpr std::uint8_t kCompressedFlag = 2;

// memcpy reads the first four bytes whatever the alignment of data, in the machine's byte order.
std::uint32_t magicOf(const void* data)
{
    std::uint32_t magic;
    std::memcpy(&magic, data, sizeof magic);
    return magic;
}

bool isCompressedBank(const void* data, int size)
{
    // The size test comes first, so the magic and flag bytes are read only when all 16 header
    // bytes exist.
    return static_cast<std::size_t>(size) >= kRecordHeaderSize && magicOf(data) == kGlobalMagic &&
           (static_cast<const std::uint8_t*>(data)[kFlagsByte] & kCompressedFlag) != 0;
}

// Shorter chunks are padded with zeros, longer ones cut.
template <typename Record>
void copyPadded(Record& record, const void* data, int size)
{
    // A 40-byte chunk fills only the first 40 bytes of the record; a chunk longer than the record
    // gives up its tail.
    std::memcpy(&record, data, std::min(static_cast<std::size_t>(size), sizeof(Record)));
}

} // namespace

StateChunks::StateChunks(Instrument& instrument) : instrument_(instrument) {}

StateChunks::~StateChunks() = default;

int StateChunks::size(StateKind kind) { return kind == StateKind::Program ? kProgramRecordSize : kBankImageSize; }

int StateChunks::build(void** data, StateKind kind)
{
    if (kind == StateKind::Program) {
        // This runs before the copy, so what it records into the edit buffer is part of the chunk.
        instrument_.recordChordMemory();
        programChunk_ = instrument_.programs().editBuffer();
        *data = &programChunk_;
        return size(StateKind::Program);
    }
    // Allocated once, on the first bank request; if allocation fails the answer is 0 and data is
    // left untouched.
    if (bankChunk_ == nullptr)
        bankChunk_.reset(new (std::nothrow) BankImage());
    if (bankChunk_ == nullptr)
        return 0;
    *bankChunk_ = instrument_.programs().bankImage();
    // The copy takes the live current program and edited flag, not the values stored in the bank.
    bankChunk_->program = instrument_.programs().current();
    bankChunk_->edited = instrument_.programs().isEdited() ? 1 : 0;
    // Zeroing the reserved bytes keeps their content out of the chunk.
    std::fill(std::begin(bankChunk_->reserved), std::end(bankChunk_->reserved), 0);
    bankChunk_->edit = instrument_.programs().editBuffer();
    bankChunk_->compare = instrument_.programs().compareBuffer();
    *data = bankChunk_.get();
    return size(StateKind::Bank);
}

int StateChunks::apply(const void* data, int size, StateKind kind)
{
    // Null or empty input is refused before any notice goes out.
    if (data == nullptr || size <= 0)
        return 0;
    // This notice goes out even when the chunk is refused later.
    instrument_.notices().notify(notice::ChunkLoading{});
    if (kind == StateKind::Program || !isCompressedBank(data, size))
        return applyRecords(data, size, kind);
    // The lock covers both steps because applyRecords reads the shared buffer; decompress locks
    // the same recursive mutex again.
    std::lock_guard<std::recursive_mutex> guard(SharedResources::compressionLock());
    const int inflated = decompress(data, size);
    return inflated != 0 ? applyRecords(SharedResources::decompressionBuffer(), inflated, StateKind::Bank) : 0;
}

int StateChunks::applyRecords(const void* data, int size, StateKind kind)
{
    // Anything that does not start like our records is refused before it changes state.
    if (static_cast<std::size_t>(size) < kRecordHeaderSize)
        return 0;
    // The kind alone picks the check, so a bank chunk offered as a program fails on its magic.
    if (!(kind == StateKind::Program ? applyProgramChunk(data, size) : applyBankChunk(data, size)))
        return 0;
    instrument_.notices().notify(notice::ProgramsReloaded{});
    return 1;
}

bool StateChunks::applyProgramChunk(const void* data, int size)
{
    if (magicOf(data) != kProgramMagic)
        return false;
    ProgramRecord loaded;
    // The chunk goes into a local record and is upgraded there, so the edit buffer only ever
    // receives an upgraded record.
    copyPadded(loaded, data, size);
    upgradeProgram(loaded);
    instrument_.fade().start();
    instrument_.programs().editBuffer().assign(loaded);
    instrument_.resetEngineForChunk();
    // A program chunk always leaves the edit buffer marked as edited.
    instrument_.programs().setEdited(Edited::Yes);
    return true;
}

bool StateChunks::applyBankChunk(const void* data, int size)
{
    if (magicOf(data) != kGlobalMagic)
        return false;
    std::unique_ptr<BankImage> loaded(new (std::nothrow) BankImage());
    // On a failed allocation the answer is false with nothing changed.
    if (loaded == nullptr)
        return false;
    copyPadded(*loaded, data, size);
    upgradeBank(*loaded);
    instrument_.programs().replaceBank(*loaded);
    instrument_.resetEngineForChunk();
    // The edited flag is set after the engine reset, from the flag saved in the chunk.
    instrument_.programs().setEdited(loaded->edited != 0 ? Edited::Yes : Edited::No);
    // A bank sounds as it was saved, tuning included.
    instrument_.globals().sendTuning();
    return true;
}

int StateChunks::decompress(const void* chunk, int size)
{
    if (chunk == nullptr || size < static_cast<int>(kRecordHeaderSize))
        return 0;
    // All instances share the buffer; the caller may hold the lock already.
    std::unique_lock<std::recursive_mutex> guard(SharedResources::compressionLock(), std::defer_lock);
    try {
        guard.lock();
    } catch (const std::system_error&) {
        trace("CM4417Vst::DecompressData() - Failed to call sm_pCompMutex->Lock()");
        return 0;
    }
    std::uint8_t* buffer = SharedResources::decompressionBuffer();
    // The header is stored uncompressed; only the bytes after it are deflated, and they inflate
    // into the space behind the copied header.
    std::memcpy(buffer, chunk, kRecordHeaderSize);

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(chunk) + kRecordHeaderSize);
    stream.avail_in = static_cast<uInt>(size - static_cast<int>(kRecordHeaderSize));
    stream.next_out = buffer + kRecordHeaderSize;
    // The output may use only the space left after the header.
    stream.avail_out = static_cast<uInt>(SharedResources::kDecompressionBufferSize - kRecordHeaderSize);
    if (inflateInit(&stream) != Z_OK) {
        trace("CM4417Vst::DecompressData() - Failed to call zlib-inflateInit()");
        return 0;
    }
    // The whole stream in one call, or it does not fit the buffer (or is damaged).
    const int result = inflate(&stream, Z_FINISH);
    const auto inflated = static_cast<int>(stream.total_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        trace("CM4417Vst::DecompressData() - Failed to call zlib-inflate()");
        return 0;
    }
    // The compressed flag is cleared in the copy, so the result reads as a plain bank; 5000
    // inflated bytes give a result of 5016.
    buffer[kFlagsByte] &= static_cast<std::uint8_t>(~kCompressedFlag);
    return static_cast<int>(kRecordHeaderSize) + inflated;
}

} // namespace sorrel::plugin

// The lifecycle and the host's entry points, each under the instance lock.
#include "plugin/instrument/Instrument.h"

#include "engine/core/Engine.h"
#include "plugin/framework/DenormalGuard.h"
#include "plugin/framework/InstallerInfo.h"
#include "plugin/framework/SharedResources.h"
#include "plugin/instrument/Identity.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorrel::plugin {

namespace {

using Guard = std::lock_guard<system::Semaphore>;

// Engine::create gets these fixed values; the host's real rate reaches the engine later through
// setSampleRate.
constexpr float kEngineSampleRate = 44100.0f;
constexpr int kEngineVoices = 6;
constexpr float kMaxSampleRate = 1536000.0f;
// The pre-roll in resumeEngine runs in blocks of this many frames, rounded up to whole blocks.
constexpr int kPreRollBlock = 256;

// Non-finite or absurd rates are refused; low ones are raised as hosts expect.
bool isAcceptedSampleRate(float rate) { return !std::isnan(rate) && rate <= kMaxSampleRate; }

// Zero or negative sizes are refused, and blockSize_ keeps its previous value.
bool isAcceptedBlockSize(int size) { return size >= 1; }

} // namespace

Instrument::Instrument(Host& host) : host_(host) {}

// The engine goes before the shared resources it was made from.
Instrument::~Instrument()
{
    engine_.reset();
    // counted_ is set only by initialize, so an instance that was never initialised releases
    // nothing it did not acquire.
    if (counted_) {
        InstallerInfo::release();
        SharedResources::release();
    }
}

bool Instrument::initialize()
{
    SharedResources::acquire();
    // Set straight after acquiring, so the destructor releases even when Engine::create fails
    // below.
    counted_ = true;
    midi_.clear();
    // The buffer starts zeroed and its last byte is forced to the terminator, so recogniseHost's
    // strcmp stops within the 64 bytes whatever the host wrote.
    char product[64] = {};
    host_.productString(product);
    product[sizeof product - 1] = '\0';
    hostKind_ = recogniseHost(product);
    InstallerInfo::acquire(kVendorName, kEffectName, hostKind_ == HostKind::Standalone);

    engine_ = engine::Engine::create(kEngineSampleRate, kEngineVoices);
    programs_.reset();
    // programs_ was already reset, so a failed create leaves empty programs and no engine.
    if (engine_ == nullptr)
        return false;
    tempo_.clear();
    programs_.loadFactoryBank();

    const bool defaultBankLoaded = stateFiles_.loadDefaultBank();
    stateFiles_.loadDefaultControllerMap();

    resetPendingParameters();
    parameters_.resetExclusionChannel();
    // A default bank saved with program 0 current keeps its saved edit buffer; any
    // other start is a full program change.
    if (!defaultBankLoaded)
        programs_.setCurrent(-1);
    // selectProgram returns early when the program is already current, so with a saved bank at
    // program 0 nothing is reloaded. After setCurrent(-1) it loads, sends and stores program 0.
    selectProgram(0);
    midi_.resetControllers(0);
    // The instance starts suspended; resume later sends the program and runs the pre-roll.
    suspendEngine();
    programs_.clearDisplayUpdate(); // the host reads everything when it gets the record
    return true;
}

void Instrument::render(float** outputs, int frames, Mixing mixing)
{
    // Checked before the lock: empty blocks or missing stereo buffers render nothing and leave the
    // outputs untouched.
    if (frames < 1 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    Guard guard(lock_);
    DenormalGuard denormals;
    renderBlock(outputs, frames, mixing);
}

void Instrument::renderBlock(float** outputs, int frames, Mixing mixing)
{
    // The host tempo is read once per block, and only when changed, before the arpeggiator
    // advances by this block's length.
    tempo_.takeHostTempo(TempoRefresh::IfChanged);
    tempo_.advanceArpeggiator(frames);
    if (mixing == Mixing::Replace)
        engine_->processReplacing(nullptr, outputs, frames);
    else
        engine_->process(nullptr, outputs, frames);
    // The fade advances after the engine produced the block, so a mute or fade end takes effect
    // from the next block.
    advanceFade(frames);
}

void Instrument::suspend()
{
    Guard guard(lock_);
    suspendEngine();
}

void Instrument::resume()
{
    Guard guard(lock_);
    resumeEngine();
}

void Instrument::suspendEngine()
{
    midi_.clearHeld();
    midi_.allSoundOff(0);
    engine_->suspend();
}

void Instrument::resumeEngine()
{
    engine_->resume();
    sendProgramToEngine();

    // Let the engine settle (smoothing, program mute) before the host hears it.
    const int frames = static_cast<int>(sampleRate_ * 0.1f);
    if (frames > 0) {
        // Only rows 2 and 3 receive output, which is discarded. All four rows are zeroed before
        // every block.
        float scratch[4][kPreRollBlock];
        float* outputs[2] = {scratch[2], scratch[3]};
        DenormalGuard denormals;
        for (int block = 0; block < (frames + kPreRollBlock - 1) / kPreRollBlock; ++block) {
            std::memset(scratch, 0, sizeof scratch);
            renderBlock(outputs, kPreRollBlock, Mixing::Replace);
        }
    }
    // The host is asked for MIDI only after the pre-roll has finished.
    host_.wantMidi();
}

void Instrument::setSampleRate(float rate)
{
    if (!isAcceptedSampleRate(rate))
        return;
    Guard guard(lock_);
    // Rates below 8000 are raised: 4000 becomes 8000, while 96000 stays as it is.
    sampleRate_ = std::max(rate, 8000.0f);
    sampleRateChanged();
}

void Instrument::sampleRateChanged()
{
    engine_->setSampleRate(sampleRate_);
    sendProgramToEngine();
}

void Instrument::setBlockSize(int size)
{
    if (!isAcceptedBlockSize(size))
        return;
    Guard guard(lock_);
    blockSize_ = size;
}

bool Instrument::setBlockSizeAndSampleRate(int size, float rate)
{
    if (!isAcceptedSampleRate(rate) || !isAcceptedBlockSize(size))
        return false;
    // Both values passed the checks above, so neither call refuses. Each takes the lock on its
    // own.
    setBlockSize(size);
    setSampleRate(rate);
    return true;
}

void Instrument::setParameter(int index, float value)
{
    // Indices that cannot be automated are dropped before the lock is taken.
    if (!ParameterChanges::isAutomatable(index))
        return;
    Guard guard(lock_);
    parameters_.apply(index, value, 0, Force::No);
}

void Instrument::automateParameter(int index, float value)
{
    setParameter(index, value);
    // The host is told after setParameter has released the lock.
    host_.automate(index, value);
}

void Instrument::notifyParameterChanged(int index, float value) { notices_.notify(notice::ParameterChanged{index, value}); }

void Instrument::sendPendingDisplayUpdate()
{
    // Runs outside the lock, so the host's display callback never runs while the instance lock is
    // held.
    if (programs_.takeDisplayUpdate())
        host_.updateDisplay();
}

void Instrument::setProgram(int program)
{
    // Negative numbers pass this check, but selectProgram rejects them.
    if (program < ProgramStore::kProgramCount) {
        Guard guard(lock_);
        selectProgram(program);
    }
    sendPendingDisplayUpdate();
}

void Instrument::setProgramName(const char* name)
{
    {
        Guard guard(lock_);
        programs_.renameEditBuffer(name);
    }
    sendPendingDisplayUpdate();
}

bool Instrument::copyProgram(int destination)
{
    bool written;
    {
        Guard guard(lock_);
        written = programs_.write(destination);
    }
    sendPendingDisplayUpdate();
    return written;
}

int Instrument::getChunk(void** data, StateKind kind)
{
    if (data == nullptr)
        return 0;
    Guard guard(lock_);
    return chunks_.build(data, kind);
}

int Instrument::setChunk(const void* data, int size, StateKind kind)
{
    if (data == nullptr || size <= 0)
        return 0;
    Guard guard(lock_);
    const int applied = chunks_.apply(data, size, kind);
    // This host expects what it hands over to count as stored.
    if (applied != 0 && hostKind_ == HostKind::OrchardHub) {
        programs_.storeCompareBuffer();
        programs_.setEdited(Edited::No);
    }
    return applied;
}

} // namespace sorrel::plugin

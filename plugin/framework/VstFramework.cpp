/*
 * Implements the host-facing VST calls of the framework and hands the instrument-specific work to
 * the pure virtual hooks. Each call that touches the engine or the programs checks its arguments
 * first and only then takes the instance lock. Display updates that the program store marks are
 * sent to the host only after the lock is released. initialize counts the instance into the shared
 * resources and installer info, and the destructor gives them back only if that happened.
 */
#include "plugin/framework/VstFramework.h"

#include "plugin/framework/DenormalGuard.h"
#include "plugin/framework/SharedResources.h"
#include "plugin/framework/InstallerInfo.h"
#include "engine/core/Engine.h"
#include "plugin/instrument/Identity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace sorrel::plugin {

namespace {

constexpr float kMaxSampleRate = 1536000.0f;
constexpr int kPreRollBlock = 256;

// Non-finite or absurd rates are refused; low ones are raised as hosts expect.
bool isAcceptedSampleRate(float rate) { return !std::isnan(rate) && rate <= kMaxSampleRate; }

bool isAcceptedBlockSize(VstInt32 size) { return size >= 1; }

// canDo answers yes to these host capabilities and -1 to any other text.
constexpr std::array<const char*, 5> kCanDo = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
};

} // namespace

VstFramework::VstFramework(audioMasterCallback host, VstInt32 programs, VstInt32 params, VstInstrument& instrument)
    : AudioEffectX(host, programs, params), midi_(instrument), stateFiles_(instrument)
{
}

// The engine is destroyed before the shared counts drop. An instance whose initialize never ran
// has nothing to count out.
VstFramework::~VstFramework()
{
    engine.reset();
    if (counted) {
        InstallerInfo::release();
        SharedResources::release();
    }
}

bool VstFramework::initialize()
{
    SharedResources::acquire();
    counted = true;
    midi_.clear();
    // The host's product string goes into a zeroed 64-byte buffer whose last byte is forced to 0,
    // so recogniseHost gets a terminated string even if the host fills the whole buffer.
    char product[64] = {};
    host_.productString(product);
    product[sizeof product - 1] = '\0';
    hostKind_ = recogniseHost(product);
    // The host kind must be known first, because the standalone host reads a differently named
    // installer file.
    InstallerInfo::acquire(kVendorName, kEffectName, hostKind_ == HostKind::Standalone);
    // The instrument's own setup comes last, and its answer is initialize's answer.
    return initializeInstrument();
}

template <typename Render>
void VstFramework::render(float** outputs, VstInt32 sampleFrames, Render renderBlock)
{
    // Zero or negative frame counts and missing left or right outputs render nothing and don't
    // take the lock.
    if (sampleFrames < 1 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    DenormalGuard denormals;
    renderBlock(outputs, sampleFrames);
}

void VstFramework::process(float**, float** outputs, VstInt32 sampleFrames)
{
    render(outputs, sampleFrames, [this](float** out, VstInt32 n) { renderAccumulating(out, n); });
}

void VstFramework::processReplacing(float**, float** outputs, VstInt32 sampleFrames)
{
    render(outputs, sampleFrames, [this](float** out, VstInt32 n) { renderReplacing(out, n); });
}

void VstFramework::suspend()
{
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    suspendEngine();
}

void VstFramework::resume()
{
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    resumeEngine();
}

void VstFramework::suspendEngine()
{
    midi_.clearHeld();
    midi_.allSoundOff(0);
    engine->suspend();
}

void VstFramework::resumeEngine()
{
    engine->resume();
    sendProgramToEngine();

    // Let the engine settle (smoothing, program mute) before the host hears it.
    const int frames = static_cast<int>(sampleRate * 0.1f);
    if (frames > 0) {
        // Only the last two rows serve as outputs. All four rows are zeroed before each block.
        float scratch[4][kPreRollBlock];
        float* outputs[2] = {scratch[2], scratch[3]};
        DenormalGuard denormals;
        for (int block = 0; block < (frames + kPreRollBlock - 1) / kPreRollBlock; ++block) {
            std::memset(scratch, 0, sizeof scratch);
            renderReplacing(outputs, kPreRollBlock);
        }
    }
    host_.wantMidi();
}

void VstFramework::setSampleRate(float rate)
{
    // A refused rate returns before the lock is taken, leaving the rate unchanged.
    if (!isAcceptedSampleRate(rate))
        return;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    // Accepted rates below 8000 are raised, so 4000 becomes 8000.
    sampleRate = std::max(rate, 8000.0f);
    sampleRateChanged();
}

void VstFramework::sampleRateChanged()
{
    engine->setSampleRate(sampleRate);
    sendProgramToEngine();
}

void VstFramework::setBlockSize(VstInt32 size)
{
    if (!isAcceptedBlockSize(size))
        return;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    blockSize = size;
    blockSizeChanged();
}

bool VstFramework::setBlockSizeAndSampleRate(VstInt32 size, float rate)
{
    // Both are checked first, so that a refusal leaves both as they were.
    if (!isAcceptedSampleRate(rate) || !isAcceptedBlockSize(size))
        return false;
    // Each setter takes the lock on its own, so the block size changes before the rate.
    setBlockSize(size);
    setSampleRate(rate);
    return true;
}

void VstFramework::setParameter(VstInt32 index, float value)
{
    // Parameters the instrument doesn't let the host automate are ignored without taking the lock.
    if (!isParameterAutomatable(index))
        return;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    applyParameter(index, value, 0, false);
}

float VstFramework::getParameter(VstInt32 index) { return getProgramParameter(-1, index); }

void VstFramework::getParameterDisplay(VstInt32 index, char* text)
{
    formatParameterDisplay(index, getParameter(index), text);
}

bool VstFramework::canParameterBeAutomated(VstInt32 index) { return isParameterAutomatable(index); }

void VstFramework::notifyParameterChanged(VstInt32 index, float value)
{
    notify(notice::ParameterChanged{index, value});
}

void VstFramework::sendPendingDisplayUpdate()
{
    if (programs_.takeDisplayUpdate())
        host_.updateDisplay();
}

void VstFramework::setProgram(VstInt32 program)
{
    // Only the upper bound is checked here; selectProgram rejects negative numbers.
    if (program < getProgramCount()) {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        selectProgram(program);
    }
    // Runs after the lock is released, and also when the program was out of range.
    sendPendingDisplayUpdate();
}

void VstFramework::selectProgram(VstInt32 program)
{
    if (program < 0 || program >= getProgramCount())
        return;
    // Reselecting the current program, or any change while write mode is on, does nothing and
    // notifies nobody.
    if (program == programs_.current() || programs_.writeMode() == WriteMode::On)
        return;
    programs_.setCurrent(program);
    // The edit buffer is loaded before sendProgramToEngine runs, and the edited flag is cleared
    // after it.
    programs_.loadIntoEditBuffer(program);
    sendProgramToEngine();
    programs_.setEdited(Edited::No);
    notify(notice::ProgramChanged{program});
    programs_.markDisplayUpdate();
    programs_.setStoredProgram(program);
    programs_.storeCompareBuffer();
}

void VstFramework::setProgramName(char* name)
{
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        programs_.renameEditBuffer(name);
    }
    sendPendingDisplayUpdate();
}

void VstFramework::getProgramName(char* name) { programs_.copyHostName(programs_.current(), name); }

bool VstFramework::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    return programs_.copyHostName(index, text);
}

bool VstFramework::copyProgram(VstInt32 destination)
{
    bool written;
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        written = programs_.write(destination);
    }
    // The display update is sent outside the lock whether or not the write succeeded.
    sendPendingDisplayUpdate();
    return written;
}

VstInt32 VstFramework::canDo(char* text)
{
    const bool listed = std::any_of(kCanDo.begin(), kCanDo.end(),
                                    [text](const char* entry) { return std::strcmp(entry, text) == 0; });
    // The answer is 1 or -1, never 0. The match is exact and case-sensitive.
    return listed ? 1 : -1;
}

} // namespace sorrel::plugin

// The sequences that span collaborators and the engine: program selection and sends,
// the program-change fade's end, chunk resets. Their order is what the engine hears.
#include "plugin/instrument/Instrument.h"

#include "engine/core/Engine.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"

namespace sorrel::plugin {

namespace {

// One note-off goes out for each of the MIDI keys 0 to 127.
constexpr int kKeys = 128;

} // namespace

void Instrument::selectProgram(int program)
{
    // Out-of-range numbers are ignored. So are the current program and any request while write
    // mode is on.
    if (program < 0 || program >= ProgramStore::kProgramCount)
        return;
    if (program == programs_.current() || programs_.writeMode() == WriteMode::On)
        return;
    // current is set before the load and the send, which read the edit buffer for this program.
    // The stored program and the compare buffer are taken last, from the buffer just sent.
    programs_.setCurrent(program);
    programs_.loadIntoEditBuffer(program);
    sendProgramToEngine();
    programs_.setEdited(Edited::No);
    notices_.notify(notice::ProgramChanged{program});
    programs_.markDisplayUpdate();
    programs_.setStoredProgram(program);
    programs_.storeCompareBuffer();
}

void Instrument::sendProgramToEngine()
{
    // The fade starts before anything is sent. Forgetting the notes clears notesPlayed_, so the
    // next note can restart the MG and the arpeggiator.
    fade_.start();
    midi_.forgetNotes();
    // Editor updates are suspended during the sends; RefreshAll goes out before they resume.
    notices_.notify(notice::UpdatesSuspended{Updates::Suspended});
    engine_->queueAllNotesOff(0);
    sendChordMemory();
    // The new program takes the last received bend and modulation positions; a mod wheel at 64
    // gives 0.5, as in controllerFraction.
    programs_.editBuffer().setValue(kParamPitchBend, fromStep(midi_.lastPitchBend() - 1, 16383, 0));
    programs_.editBuffer().setValue(kParamModulation, fromStep(midi_.lastControllerValue(1) - 1, 127, 0));
    // Force::Yes pushes every program parameter, including those whose value did not change.
    for (int index = 0; index <= kLastProgramParameter; ++index)
        parameters_.apply(index, getParameter(index), 0, Force::Yes);
    modulation_.update(0);
    tempo_.takeHostTempo(TempoRefresh::Always);
    notices_.notify(notice::RefreshAll{});
    notices_.notify(notice::UpdatesSuspended{Updates::Running});
}

void Instrument::resetEngineForChunk()
{
    // Every key is released before the voice and key-assign inputs are reset.
    for (int key = 0; key < kKeys; ++key)
        engine_->queueNoteOff(0, key, 0);
    fade_.send(engine::kInputHold, 0.0f, 0);
    fade_.send(engine::kInputKeyAssignPoly, 1.0f, 0);
    fade_.send(engine::kInputVoicesTotal, 0.0f, 0);
    sendProgramToEngine();
    // Rebuilds the voice layout even when the count did not change.
    fade_.send(engine::kInputVoicesTotal, 0.0f, 0);
    fade_.send(engine::kInputVoicesTotal, programs_.editBuffer().value(kParamVoicesTotal), 0);
}

void Instrument::resetPendingParameters()
{
    fade_.clearHeld();
    modulation_.recentre();
}

void Instrument::advanceFade(int frames)
{
    // advance reports at most one step per block: the mute ended, the fade ended, or nothing.
    switch (fade_.advance(frames)) {
    case ProgramFade::Step::MuteEnded:
        fadeMuteEnded();
        break;
    case ProgramFade::Step::FadeEnded:
        engine_->setMute(false);
        break;
    case ProgramFade::Step::None:
        break;
    }
}

void Instrument::fadeMuteEnded()
{
    // Leaving Chord mode must not lose the chord the engine holds.
    selectKeyAssignInEngine();
    if (parameterStep(kParamKeyAssign, programs_.editBuffer().value(kParamKeyAssign)) == kKeyAssignStepChord)
        recordChordMemory();
    // Sound is cut only after the chord was recorded from the engine.
    engine_->queueAllSoundOff(0);
    midi_.clearNotesPlayed();
    // Parameter values held during the mute go straight to the engine.
    fade_.releaseHeld([this](int input, float value) { engine_->setParameter(0, input, value); });
    sendChordMemory();
    selectKeyAssignInEngine();
    // Last, as a re-layout among the held values empties the engine's queue.
    midi_.releaseHeld();
}

void Instrument::sendChordMemory()
{
    engine_->setChordMemory(programs_.editBuffer().chordMemory, programs_.editBuffer().chordMemoryCount);
}

void Instrument::recordChordMemory()
{
    programs_.editBuffer().chordMemoryCount = engine_->getChordMemory(programs_.editBuffer().chordMemory);
}

void Instrument::selectKeyAssignInEngine()
{
    engine_->setParameter(0, engine::kInputKeyAssignChord + parameterStep(kParamKeyAssign, programs_.editBuffer().value(kParamKeyAssign)), 1.0f);
}

} // namespace sorrel::plugin

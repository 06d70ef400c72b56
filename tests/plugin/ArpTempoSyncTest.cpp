// A tempo-synced arpeggio through the plug-in object: every note starts on
// the sample of the clock tick the plug-in schedules for it.
#include "plugin/instrument/ArpeggiatorClock.h"
#include "tests/plugin/InstrumentFixture.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"

#include "engine/core/Engine.h"
#include "engine/core/InputHandlers.h"

#include <vector>

using sorrel::test::InstrumentTest;
using sorrel::test::ScriptedHost;

namespace {

// The host's tempo for one test, withdrawn afterwards.
struct HostTempo {
    explicit HostTempo(double bpm)
    {
        ScriptedHost::timeInfo = {};
        ScriptedHost::timeInfo.tempo = bpm;
        ScriptedHost::timeInfo.sampleRate = 44100.0;
        ScriptedHost::timeInfo.flags = kVstTempoValid;
        ScriptedHost::timeInfoAvailable = true;
    }
    ~HostTempo()
    {
        ScriptedHost::timeInfoAvailable = false;
        ScriptedHost::timeInfo = {};
    }
};

// The envelope level after n samples of attack from silence, computed the
// way the engine computes it.
float attackLevel(float rate, int n)
{
    float level = 0.0f;
    for (int i = 0; i < n; ++i) {
        level = level + (1.3f - level) * rate;
    }
    return level;
}

} // namespace

// A slow attack makes the level a new note has reached by the end of its
// block tell, to the sample, when the note started.
TEST_F(InstrumentTest, TempoSyncedArpeggioNotesStartOnTheTickSamples)
{
    constexpr int kBlock = 512;
    constexpr int kBlocks = 80;
    constexpr int kKeyOffset = 100;
    resumeSettled();
    const HostTempo tempo(97.0); // a period with a fraction of a sample
    instrument->setParameter(sorrel::kParamMidiSync, 1.0f);
    instrument->setParameter(sorrel::kParamArpTempoSync, 1.0f);
    instrument->setParameter(sorrel::kParamArpKeySync, 1.0f);
    instrument->setParameter(sorrel::kParamArpeggio, 1.0f);
    sorrel::engine::Engine& engine = *instrument->instrument().engine();
    engine.setParameter(0, sorrel::engine::kInputKeyAssignPoly, 1.0f);
    engine.setParameter(0, sorrel::engine::kInputEgAttack, 0.5f);
    render(kBlock * 4); // the tempo reaches the clock
    ASSERT_NEAR(instrument->instrument().tempo().hostTempo(), 97.0f, 1e-4f);

    // The same clock, run alongside, says where the ticks fall.
    sorrel::plugin::ArpeggiatorClock clock;
    clock.setPeriod(instrument->instrument().tempo().arpPeriodSamples());
    ASSERT_GT(clock.periodSamples(), static_cast<float>(kBlock));
    ASSERT_NE(clock.periodSamples(), static_cast<float>(static_cast<int>(clock.periodSamples())));
    clock.restart(kKeyOffset);

    midi({{kKeyOffset, 0x90, 60, 100}});
    const float attackRate = engine.settings().attackRate;
    int notes = 0;
    for (int block = 0; block < kBlocks; ++block) {
        std::vector<int> ticks;
        clock.advance(kBlock, [&](int offset) { ticks.push_back(offset); });
        render(kBlock);
        if (ticks.empty()) {
            continue;
        }
        ++notes;
        const sorrel::engine::VoiceView voice = engine.voice(engine.arpeggiator().slotCounter());
        ASSERT_EQ(voice.state, sorrel::engine::kEnvelopeAttack) << "block " << block;
        EXPECT_EQ(voice.note, 60);
        EXPECT_EQ(voice.level, attackLevel(attackRate, kBlock - ticks.back())) << "tick at " << ticks.back();
    }
    EXPECT_GE(notes, 5);
}

// With MIDI Sync off the panel's Tempo sets the synced periods, also after a
// program send reads the host's tempo and when the host's tempo changes.
TEST_F(InstrumentTest, WithoutMidiSyncTheTempoParameterGovernsTheSyncedPeriods)
{
    const HostTempo host(180.0);
    // Neither is automatable: the panel sets them.
    instrument->instrument().parameters().apply(sorrel::kParamMidiSync, 0.0f, 0, sorrel::plugin::Force::No);
    instrument->instrument().parameters().apply(sorrel::kParamTempo, (120.0f - 20.0f) / 380.0f, 0, sorrel::plugin::Force::No);
    instrument->setParameter(sorrel::kParamArpBaseNote, sorrel::fromStep(7, 10, 0)); // 1/16
    instrument->setParameter(sorrel::kParamArpTimes, 1.0f);    // times 1
    instrument->setParameter(sorrel::kParamMgBaseNote, 0.0f);  // 1/1
    instrument->setParameter(sorrel::kParamMgTimes, 1.0f);
    ASSERT_EQ(instrument->dispatcher(effCopyProgram, 1, 0, nullptr, 0.0f), 1);
    const float tempo = instrument->instrument().tempo().internalTempo();
    ASSERT_NEAR(tempo, 120.0f, 1e-3f);
    const float arpPeriod = 44100.0f * 6.0f * 2.5f / tempo;
    const float mgPeriod = 44100.0f * 96.0f * 2.5f / tempo;

    instrument->dispatcher(effSetProgram, 0, 1, nullptr, 0.0f); // the send reads the host's tempo
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().hostTempo(), 180.0f);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), arpPeriod);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().mgPeriodSamples(), mgPeriod);

    ScriptedHost::timeInfo.tempo = 90.0;
    render(64);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().hostTempo(), 90.0f);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), arpPeriod);

    instrument->instrument().parameters().apply(sorrel::kParamMidiSync, 1.0f, 0, sorrel::plugin::Force::No); // now the host's tempo governs
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), 44100.0f * 6.0f * 2.5f / 90.0f);
    ScriptedHost::timeInfo.tempo = 150.0;
    render(64);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), 44100.0f * 6.0f * 2.5f / 150.0f);
}

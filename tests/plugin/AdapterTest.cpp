/*
 * Drives the VST2 adapter through the InstrumentTest fixture and checks how parameter writes reach
 * the instrument. Writes arrive either by the host's route (setParameter) or the editor's route
 * (parameters().apply). The tests cover the edited flag, rules that tie parameters together (voice
 * counts, external input sources, hold against arpeggio) and hidden parameters that act for one
 * host only. Other tests feed the dispatcher sample rates and block sizes, give host tempo through
 * ScriptedHost's static time info, and make a voice-layout change wait for the program fade's
 * mute. ScriptedHost's fields are static and outlive a test, so some tests put them back at their
 * end.
 */
#include "tests/plugin/InstrumentFixture.h"
#include "plugin/records/ParameterIndices.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/framework/SharedResources.h"
#include "engine/core/Engine.h"

#include <cmath>

using namespace sorrel;
using sorrel::test::InstrumentTest;
using sorrel::test::ScriptedHost;

TEST_F(InstrumentTest, IgnoresIndicesOutsideTheTable)
{
    // Indices 96 and -1 both lie outside the table; apply must drop them without marking the
    // program edited or notifying the host.
    instrument->instrument().parameters().apply(96, 1.0f, 0, plugin::Force::No);
    instrument->instrument().parameters().apply(-1, 1.0f, 0, plugin::Force::No);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    EXPECT_TRUE(recorded().notified.empty());
}

TEST_F(InstrumentTest, KeyAssignOnlyFromTheEditorPath)
{
    // setParameter is the host's route and refuses this parameter, so the value stays at 1.0;
    // apply with Force::No is the editor's route and does set it.
    instrument->setParameter(kParamKeyAssign, 0.0f); // not automatable
    EXPECT_FLOAT_EQ(value(kParamKeyAssign), 1.0f);
    instrument->instrument().parameters().apply(kParamKeyAssign, 0.0f, 0, plugin::Force::No);
    EXPECT_FLOAT_EQ(value(kParamKeyAssign), 0.0f); // Chord
}

TEST_F(InstrumentTest, EditedFlagFollowsRealChangesButNotTheWheels)
{
    // Volume already reads 1.0 here, so writing 1.0 is no change and must leave the edited flag
    // clear.
    instrument->setParameter(kParamVolume, 1.0f); // same value
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    // Pitch bend and modulation must never mark the program edited, even with a real change to
    // 0.9.
    instrument->instrument().parameters().apply(kParamPitchBend, 0.9f, 0, plugin::Force::No);
    instrument->instrument().parameters().apply(kParamModulation, 0.9f, 0, plugin::Force::No);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    instrument->setParameter(kParamVolume, 0.5f);
    EXPECT_TRUE(instrument->instrument().programs().isEdited());
}

TEST_F(InstrumentTest, NotANumberChangesNothing)
{
    // A NaN write is dropped outright: cutoff keeps 1.0 and the edited flag stays clear.
    instrument->setParameter(kParamVcfCutoff, NAN);
    EXPECT_FLOAT_EQ(value(kParamVcfCutoff), 1.0f);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
}

TEST_F(InstrumentTest, LoweringVoicesTotalLowersUnisonFirst)
{
    // Unison goes to 8 (16 steps from 1), then total voices to 3 (32 steps from 1). Unison may not
    // exceed the total, so it is pulled down to 3 rather than the total being refused; a later
    // unison write at the top value is clamped to 3 as well.
    instrument->instrument().parameters().apply(kParamVoicesUnison, fromStep(8, 16, 1), 0, plugin::Force::No);
    instrument->instrument().parameters().apply(kParamVoicesTotal, fromStep(3, 32, 1), 0, plugin::Force::No);
    EXPECT_EQ(toStep(value(kParamVoicesTotal), 32, 1), 3);
    EXPECT_EQ(toStep(value(kParamVoicesUnison), 16, 1), 3);
    // Unison cannot exceed the total either.
    instrument->instrument().parameters().apply(kParamVoicesUnison, 1.0f, 0, plugin::Force::No);
    EXPECT_EQ(toStep(value(kParamVoicesUnison), 16, 1), 3);
}

TEST_F(InstrumentTest, OneSourceFeedsOneExternalInput)
{
    // parameter is the index written (the rows show 74 feeding input 1 and 75 input 2), source the
    // step out of 9 sources starting at 0, and source1 and source2 the steps both inputs must show
    // afterwards.
    struct Case {
        int parameter;
        int source;
        int source1;
        int source2;
    };
    // Init Program: input 1 takes Velocity, input 2 the first assignable controller.
    const Case cases[] = {
        {75, 1, 0, 1}, // input 2 takes Velocity from input 1
        {74, 1, 1, 0}, // and input 1 takes it back
        {74, 3, 3, 0},
        {75, 3, 0, 3},
        {75, 0, 0, 0}, // None may feed both
        {74, 0, 0, 0},
    };
    // A source taken by one input is removed from the other, which falls to 0 rather than taking
    // the old source. Row one moves Velocity (1) to input 2 and input 1 reads 0. Source 0 is
    // exempt and may sit on both.
    for (const Case& c : cases) {
        instrument->instrument().parameters().apply(c.parameter, fromStep(c.source, 9, 0), 0, plugin::Force::No);
        EXPECT_EQ(toStep(value(kParamExtMod1Source), 9, 0), c.source1) << c.parameter << " <- " << c.source;
        EXPECT_EQ(toStep(value(kParamExtMod2Source), 9, 0), c.source2) << c.parameter << " <- " << c.source;
    }
}

TEST_F(InstrumentTest, HoldAndArpeggioExcludeEachOther)
{
    instrument->setParameter(kParamHold, 1.0f);
    EXPECT_FLOAT_EQ(value(kParamHold), 1.0f);
    instrument->setParameter(kParamArpeggio, 1.0f); // arpeggio on switches hold off
    EXPECT_FLOAT_EQ(value(kParamArpeggio), 1.0f);
    EXPECT_FLOAT_EQ(value(kParamHold), 0.0f);

    // Clearing the record makes the next check count only what the refused write causes.
    recorded().notified.clear();
    instrument->setParameter(kParamHold, 1.0f); // refused while the arpeggio runs
    EXPECT_FLOAT_EQ(value(kParamHold), 0.0f);
    // The refusal is reported exactly once, as parameter 32 set back to 0.0, so the host sees the
    // hold stayed off.
    ASSERT_EQ(recorded().notified.size(), 1u);
    EXPECT_EQ(recorded().notified[0], std::make_pair(32, 0.0f));

    instrument->setParameter(kParamArpeggio, 0.0f);
    instrument->setParameter(kParamHold, 1.0f);
    EXPECT_FLOAT_EQ(value(kParamHold), 1.0f);
    // 0.7 already counts as on and switches hold off again.
    instrument->setParameter(kParamArpeggio, 0.7f);
    EXPECT_FLOAT_EQ(value(kParamHold), 0.0f);
}

TEST_F(InstrumentTest, HiddenParametersActOnlyForOrchardHub)
{
    // On the default test host the compare trigger leaves the program edited after the volume
    // change, and the exclusion channel stays at -1.
    instrument->setParameter(kParamVolume, 0.3f);
    instrument->setParameter(kParamCompareTrigger, 1.0f);
    EXPECT_TRUE(instrument->instrument().programs().isEdited());
    instrument->setParameter(kParamExclusionChannel, 1.0f);
    EXPECT_EQ(instrument->instrument().parameters().exclusionChannel(), -1);

    // make() builds a new adapter, which recognizes its host from this static string.
    ScriptedHost::productString = "OrchardHub";
    auto orchard = make();
    EXPECT_EQ(orchard->instrument().hostKind(), plugin::HostKind::OrchardHub);
    orchard->setParameter(kParamVolume, 0.3f);
    orchard->setParameter(kParamCompareTrigger, 1.0f);
    // For this host the compare trigger clears the edited flag and reads back as 0 at once.
    EXPECT_FALSE(orchard->instrument().programs().isEdited());
    EXPECT_FLOAT_EQ(orchard->getParameter(kParamCompareTrigger), 0.0f);
    // Channel steps run from -1 to 15 in 17 steps. Step 5 is channel 5 and reads back as (5 -
    // (-1)) / 16 = 6/16.
    orchard->setParameter(kParamExclusionChannel, fromStep(5, 17, -1));
    EXPECT_EQ(orchard->instrument().parameters().exclusionChannel(), 5);
    EXPECT_FLOAT_EQ(orchard->getParameter(kParamExclusionChannel), 6.0f / 16.0f); // channels -1 to 15
}

TEST(HostRecognition, ByExactProductString)
{
    struct Case {
        const char* product;
        bool orchard;
        bool standalone;
    };
    // Only an exact string matches. "OrchardHub 2" and "Sorrel" are neither kind, and "SorrelHost"
    // is recognized as standalone.
    for (const Case& c : {Case{"OrchardHub", true, false}, Case{"OrchardHub 2", false, false},
                          Case{"SorrelHost", false, true}, Case{"Sorrel", false, false}}) {
        ScriptedHost::productString = c.product;
        sorrel::vst2::Adapter instrument(&ScriptedHost::callback);
        ASSERT_TRUE(instrument.initialize());
        EXPECT_EQ(instrument.instrument().hostKind() == sorrel::plugin::HostKind::OrchardHub, c.orchard) << c.product;
        EXPECT_EQ(instrument.instrument().hostKind() == sorrel::plugin::HostKind::Standalone, c.standalone) << c.product;
    }
    // productString is static, so it is restored for the tests that follow.
    ScriptedHost::productString = "test-host";
}

TEST_F(InstrumentTest, SampleRateHasAFloor)
{
    // A rate below 8000 is raised to 8000, not refused.
    instrument->dispatcher(effSetSampleRate, 0, 0, nullptr, 4000.0f);
    EXPECT_FLOAT_EQ(instrument->getSampleRate(), 8000.0f);
    instrument->dispatcher(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_FLOAT_EQ(instrument->getSampleRate(), 96000.0f);
    // NaN and infinity are ignored, leaving the previous 96000 in place.
    instrument->dispatcher(effSetSampleRate, 0, 0, nullptr, NAN);
    instrument->dispatcher(effSetSampleRate, 0, 0, nullptr, INFINITY);
    EXPECT_FLOAT_EQ(instrument->getSampleRate(), 96000.0f);
}

TEST_F(InstrumentTest, BlockSizeAndSampleRateTogetherTakeTheGuardedPath)
{
    // Each row is one combined call. It holds the block size and rate passed, the dispatcher's
    // expected answer (1 taken, 0 refused), and the block size and rate that must hold afterwards
    // in both adapter and engine.
    struct Case {
        const char* what;
        VstIntPtr size;
        float rate;
        VstIntPtr answer;
        VstInt32 blockSize;
        float sampleRate;
    };
    const Case cases[] = {
        {"both taken, the engine told", 512, 48000.0f, 1, 512, 48000.0f},
        {"a low rate raised", 256, 4000.0f, 1, 256, 8000.0f},
        {"not a number", 128, NAN, 0, 256, 8000.0f},
        {"infinite", 128, INFINITY, 0, 256, 8000.0f},
        {"a huge rate", 128, 1e12f, 0, 256, 8000.0f},
        {"an empty block", 0, 96000.0f, 0, 256, 8000.0f},
        {"a negative block", -64, 96000.0f, 0, 256, 8000.0f},
        {"a block beyond 32 bits", (VstIntPtr{1} << 32) + 512, 96000.0f, 0, 256, 8000.0f},
    };
    // A refused call changes neither value, so every failing row still sees the 256 and 8000 left
    // by the second row. A low rate is raised and accepted. NaN, infinity, 1e12, a block of 0 or
    // less, or one beyond 32 bits refuses the whole pair.
    for (const Case& c : cases) {
        EXPECT_EQ(instrument->dispatcher(effSetBlockSizeAndSampleRate, 0, c.size, nullptr, c.rate), c.answer) << c.what;
        EXPECT_EQ(instrument->getBlockSize(), c.blockSize) << c.what;
        EXPECT_FLOAT_EQ(instrument->getSampleRate(), c.sampleRate) << c.what;
        EXPECT_FLOAT_EQ(instrument->instrument().engine()->sampleRate(), c.sampleRate) << c.what;
    }
    // The tempo periods use the rate the engine uses.
    instrument->setParameter(kParamArpBaseNote, fromStep(7, 10, 0)); // 1/16
    instrument->setParameter(kParamArpTimes, 1.0f);               // times 1
    instrument->instrument().tempo().setTempo(120.0f);
    // At 8000 Hz and 120 bpm a quarter note is 4000 samples, so a sixteenth times 1 is 1000.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), 1000.0f);
}

TEST_F(InstrumentTest, TempoPeriods)
{
    instrument->dispatcher(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    instrument->setParameter(kParamArpBaseNote, fromStep(7, 10, 0)); // 1/16
    instrument->setParameter(kParamArpTimes, 1.0f);               // times 1
    instrument->instrument().tempo().setTempo(120.0f);
    // At 48000 Hz and 120 bpm a quarter is 24000 samples and a sixteenth 6000.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), 6000.0f);
    instrument->setParameter(kParamMgBaseNote, fromStep(0, 10, 0)); // MG 1/1
    instrument->setParameter(kParamMgTimes, 0.0f);               // times 16
    instrument->instrument().tempo().setTempo(600.0f);                     // taken as 400
    // A whole note is four quarters, times 16, at the 400 bpm ceiling: 48000 * 4 * 16 * 60 / 400 =
    // 460800 samples.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().mgPeriodSamples(), 48000.0f * 4.0f * 16.0f * 60.0f / 400.0f);
}

TEST_F(InstrumentTest, HostTempoIsTakenWhenValid)
{
    ScriptedHost::timeInfoAvailable = true;
    ScriptedHost::timeInfo.tempo = 600.0;
    // With flags 0x400 the host's 600 bpm is taken and clamped to 400.
    ScriptedHost::timeInfo.flags = 0x400;
    render(64);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().hostTempo(), 400.0f);
    ScriptedHost::timeInfo.tempo = 90.0;
    ScriptedHost::timeInfo.flags = 0x200; // tempo not valid
    render(64);
    // With flags 0x200 the reported 90 bpm is ignored and the last taken tempo stays.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().hostTempo(), 400.0f);
    // timeInfoAvailable is static; switching it off keeps later tests without host time info.
    ScriptedHost::timeInfoAvailable = false;
}

TEST_F(InstrumentTest, VoiceLayoutChangesWaitForTheMute)
{
    instrument->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f); // the pre-roll ends every mute
    ASSERT_EQ(instrument->instrument().fade().state().state(), sorrel::plugin::ProgramFade::State::Idle);
    // A reference into the live engine settings, so later reads see values as they are applied.
    const sorrel::engine::Settings& engine = instrument->instrument().engine()->settings();
    ASSERT_EQ(engine.totalVoices, 6);

    // A change of total voices does not reach the engine at once. It starts a mute and is held,
    // together with any other write that arrives meanwhile.
    instrument->instrument().parameters().apply(kParamVoicesTotal, fromStep(8, 32, 1), 0, plugin::Force::No);
    instrument->setParameter(kParamVcfCutoff, 0.25f); // arrives during the mute too
    EXPECT_EQ(instrument->instrument().fade().state().state(), sorrel::plugin::ProgramFade::State::Muted);
    EXPECT_EQ(instrument->instrument().engine()->output().muted(), true);
    render(441); // 10 ms
    // Halfway through the mute the engine still has 6 voices.
    EXPECT_EQ(engine.totalVoices, 6);
    EXPECT_FLOAT_EQ(instrument->getParameter(kParamVcfCutoff), 0.25f); // the host sees its value at once
    render(441); // 20 ms: the held values reach the engine
    // After 882 samples the held values are applied and the fade-in begins, but output stays muted
    // until the fade-in ends.
    EXPECT_EQ(instrument->instrument().fade().state().state(), sorrel::plugin::ProgramFade::State::FadingIn);
    EXPECT_EQ(engine.totalVoices, 8);
    EXPECT_EQ(instrument->instrument().engine()->output().muted(), true);
    // Another 882 samples finish the fade-in and unmute the output.
    render(882);
    EXPECT_EQ(instrument->instrument().fade().state().state(), sorrel::plugin::ProgramFade::State::Idle);
    EXPECT_EQ(instrument->instrument().engine()->output().muted(), false);
}

TEST(SharedState, FirstInstanceCreatesLastFrees)
{
    // instanceCount is shared by every adapter in the process, so the check is relative to the
    // count beforehand.
    const int before = sorrel::plugin::SharedResources::instanceCount();
    {
        sorrel::vst2::Adapter first(&ScriptedHost::callback);
        ASSERT_TRUE(first.initialize());
        sorrel::vst2::Adapter second(&ScriptedHost::callback);
        ASSERT_TRUE(second.initialize());
        EXPECT_EQ(sorrel::plugin::SharedResources::instanceCount(), before + 2);
    }
    // Leaving the scope destroys both adapters, and the count drops back by 2.
    EXPECT_EQ(sorrel::plugin::SharedResources::instanceCount(), before);
}

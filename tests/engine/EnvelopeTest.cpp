/*
 * Steps the envelope lanes one sample at a time against rates drawn from the rebuilt rate tables,
 * and checks timing, levels, state changes and the finished and stolen lane masks that each step
 * returns. The fixture writes per-lane state, level and gate directly, and stepsWhile advances
 * until one lane leaves a given state. The samples helper gives the closed-form step count of an
 * exponential approach, which most timings are measured against. Attack aims past 1.0 at 1.3, the
 * gate follows its own fast rates, and settled lanes are skipped until their state or the rates'
 * version changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/env/Envelope.h"
#include "engine/core/KnobTable.h"
#include "engine/core/RateTables.h"

namespace {

constexpr float kRate = 44100.0f;

class EnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 44.1 kHz with the knob curve and scale 1.0, the defaults take position 0 of the
        // attack, decay and release tables, the two fixed fast rates, and 0.5 as sustain.
        tables.rebuild(kRate, sorrel::engine::KnobTable::knobCurve(), 1.0f);
        rates = {tables.egAttackRate[0], tables.egDecayRate[0], tables.egReleaseRate[0],
                 tables.fastAttackRate, tables.fastReleaseRate, 0.5f};
    }

    void set(int lane, sorrel::engine::EnvelopeState state, float level, float gate)
    {
        lanes.state[lane] = state;
        lanes.level[lane] = level;
        lanes.gate[lane] = gate;
    }

    // Steps until lane's state differs from `state`, returning the samples taken.
    int stepsWhile(int lane, sorrel::engine::EnvelopeState state, int limit)
    {
        int steps = 0;
        // The limit makes a lane that never leaves the state fail the test instead of hanging; the
        // events of the final step are kept in last.
        while (lanes.state[lane] == state && steps < limit) {
            last = sorrel::engine::Envelope::step(lanes, rates);
            ++steps;
        }
        return steps;
    }

    sorrel::engine::RateTables tables;
    sorrel::engine::EnvelopeRates rates;
    sorrel::engine::EnvelopeLanes lanes;
    sorrel::engine::EnvelopeEvents last;
};

// Samples an exponential from `from` aimed at `target` takes to pass `to`.
double samples(double rate, double from, double target, double to)
{
    // Solves from + (target - from)(1 - (1 - rate)^n) = to for n, the remaining gap shrinking by
    // (1 - rate) each step; for example, attack from 0 toward 1.3 crosses 1.0 after ln(0.3 / 1.3)
    // / ln(1 - rate) steps.
    return std::log((target - to) / (target - from)) / std::log(1.0 - rate);
}

TEST_F(EnvelopeTest, AttackTakesAboutOneAndAHalfMillisecondsAtZero)
{
    set(0, sorrel::engine::kEnvelopeAttack, 0.0f, 0.0f);
    const int steps = stepsWhile(0, sorrel::engine::kEnvelopeAttack, 1000000);
    // Attack ends once the level reaches 1.0; the level is then expected to be exactly 1.0, with
    // the lane in decay.
    EXPECT_NEAR(steps, samples(rates.attack, 0.0, 1.3, 1.0), 2.0);
    EXPECT_NEAR(steps / kRate, 0.0015, 0.0001);
    EXPECT_EQ(lanes.state[0], sorrel::engine::kEnvelopeDecay);
    EXPECT_EQ(lanes.level[0], 1.0f);
}

TEST_F(EnvelopeTest, AttackTakesAboutNineteenSecondsAtMaximum)
{
    rates.attack = tables.egAttackRate[sorrel::engine::KnobTable::kLastPosition];
    set(0, sorrel::engine::kEnvelopeAttack, 0.0f, 0.0f);
    const int steps = stepsWhile(0, sorrel::engine::kEnvelopeAttack, 30 * static_cast<int>(kRate));
    // 13.001 * ln(1.3 / 0.3) is about 19.06 s: the slowest position acts as a 13.001 s time
    // constant on the same 0 to 1.3 approach.
    EXPECT_NEAR(steps / kRate, 13.001 * std::log(1.3 / 0.3), 0.02);
}

TEST_F(EnvelopeTest, GateRisesWithOneMillisecondWhileHeld)
{
    set(0, sorrel::engine::kEnvelopeDecay, 1.0f, 0.0f);
    // 0.001 * 44100 truncates to 44 steps, which should lift the gate from 0 to about 1 - 1/e,
    // making the gate's rise a one-millisecond time constant.
    for (int n = 0; n < static_cast<int>(0.001f * kRate); ++n) {
        sorrel::engine::Envelope::step(lanes, rates);
    }
    EXPECT_NEAR(lanes.gate[0], 1.0 - std::exp(-1.0), 0.01);
}

TEST_F(EnvelopeTest, DecaySettlesOnSustainAndJumpsUpWhenSustainRises)
{
    rates.decay = tables.egDecayRate[64];
    set(0, sorrel::engine::kEnvelopeDecay, 1.0f, 1.0f);
    for (int n = 0; n < 10 * static_cast<int>(kRate); ++n) {
        sorrel::engine::Envelope::step(lanes, rates);
    }
    // Single precision stalls the last per mille of the approach.
    EXPECT_NEAR(lanes.level[0], 0.5f, 1e-3f);
    // Raising sustain above the current level makes the very next step jump straight up to it
    // instead of gliding.
    rates.sustain = 0.8f;
    sorrel::engine::Envelope::step(lanes, rates);
    EXPECT_EQ(lanes.level[0], 0.8f);
}

// Settled lanes are skipped while the rates keep their version; a state
// change or a new version has them stepped again.
TEST_F(EnvelopeTest, SettledLanesWakeOnAStateChangeOrNewRates)
{
    // Every lane already sits at sustain with its gate fully open, so one step records version 7
    // as settled.
    rates.version = 7;
    for (int lane = 0; lane < sorrel::engine::EnvelopeLanes::kLanes; ++lane) {
        set(lane, sorrel::engine::kEnvelopeDecay, 0.5f, 1.0f);
    }
    sorrel::engine::Envelope::step(lanes, rates);
    ASSERT_EQ(lanes.settledWith, 7u);

    rates.sustain = 0.8f; // same version: still taken as settled
    sorrel::engine::Envelope::step(lanes, rates);
    EXPECT_EQ(lanes.level[0], 0.5f);
    // A new version forces the lanes to be stepped again, which lifts the level to the raised
    // sustain at once.
    rates.version = 8;
    sorrel::engine::Envelope::step(lanes, rates);
    EXPECT_EQ(lanes.level[0], 0.8f);

    sorrel::engine::Envelope::step(lanes, rates);
    ASSERT_EQ(lanes.settledWith, 8u);
    // The version is unchanged here, so only the state change can wake lane 1, and its gate starts
    // falling in release.
    lanes.setState(1, sorrel::engine::kEnvelopeRelease);
    sorrel::engine::Envelope::step(lanes, rates);
    EXPECT_LT(lanes.gate[1], 1.0f);
}

TEST_F(EnvelopeTest, DecayIsCutAtMinusNinetySixDecibels)
{
    // -96 dB is 10^(-96/20), about 1.585e-5; sustain lies below it, so the decay would otherwise
    // pass under the cut.
    rates.sustain = 0.00001f;
    set(0, sorrel::engine::kEnvelopeDecay, 0.001f, 1.0f);
    float before = lanes.level[0];
    for (int n = 0; n < 10000 && lanes.level[0] > 0.0f; ++n) {
        before = lanes.level[0];
        sorrel::engine::Envelope::step(lanes, rates);
    }
    EXPECT_EQ(lanes.level[0], 0.0f);
    // Recomputes the step that zeroed the level from the last nonzero value; its result must lie
    // under the cut, with 0.01% slack, so the level was zeroed only on truly crossing it.
    EXPECT_LT(before + (rates.sustain - before) * rates.decay, 0.000015848933f * 1.0001f);
}

TEST_F(EnvelopeTest, ReleaseEndsOnlyOnceBothEnvelopeAndGateAreSilent)
{
    // Lane 0 releases slowly, lane 1 quickly; lane 2 is idle, lane 3 decays.
    rates.release = tables.egReleaseRate[32];
    set(0, sorrel::engine::kEnvelopeRelease, 1.0f, 1.0f);
    set(1, sorrel::engine::kEnvelopeRelease, 0.03f, 1.0f);
    set(2, sorrel::engine::kEnvelopeIdle, 0.0f, 0.0f);
    set(3, sorrel::engine::kEnvelopeDecay, 0.5f, 1.0f);

    // The gate falls with a 2 ms time constant and is cut below 0.04.
    const int gateSteps = stepsWhile(1, sorrel::engine::kEnvelopeRelease, 100000);
    // Lane 1's level is already under the 0.04 cut, so its end is set by the gate falling from 1.0
    // past 0.04 at the fast release rate.
    EXPECT_NEAR(gateSteps, samples(rates.fastRelease, 1.0, 0.0, 0.04) + 2.0, 2.0);
    // Only lane 1's bit is set: idle lane 2 and decaying lane 3 report nothing, and lane 0 is
    // still releasing.
    EXPECT_EQ(last.finished, 0b0010u);
    EXPECT_EQ(lanes.level[1], 0.0f);
    EXPECT_EQ(lanes.state[1], sorrel::engine::kEnvelopeIdle);
    EXPECT_EQ(lanes.state[2], sorrel::engine::kEnvelopeIdle);
    EXPECT_EQ(lanes.state[3], sorrel::engine::kEnvelopeDecay);
    // Lane 0's gate has been cut to 0 while its slow envelope is still above 0.5, so the lane
    // keeps releasing on its level alone.
    EXPECT_EQ(lanes.gate[0], 0.0f);
    EXPECT_GT(lanes.level[0], 0.5f);

    const int releaseSteps = stepsWhile(0, sorrel::engine::kEnvelopeRelease, 10 * static_cast<int>(kRate));
    // Lane 0's whole release matches its level falling from 1.0 to 0.04 at the slow rate, so it
    // ends on the level, not the gate.
    EXPECT_NEAR(gateSteps + releaseSteps, samples(rates.release, 1.0, 0.0, 0.04) + 1.0, 2.0);
    EXPECT_EQ(last.finished, 0b0001u);
}

TEST_F(EnvelopeTest, StealFadesBelowTheCutBeforeThePendingNoteStarts)
{
    set(2, sorrel::engine::kEnvelopeSteal, 1.0f, 1.0f);
    set(3, sorrel::engine::kEnvelopeFastRelease, 1.0f, 1.0f);
    // quietest takes the level before each step, so after the loop it holds the last level seen
    // while still stealing.
    float quietest = 1.0f;
    while (lanes.state[2] == sorrel::engine::kEnvelopeSteal) {
        quietest = lanes.level[2];
        last = sorrel::engine::Envelope::step(lanes, rates);
        // A stolen lane hands over to its pending note, so it must never be reported as finished.
        ASSERT_EQ(last.finished & 0b0100u, 0u);
    }
    // Steal must take the level below the 0.04 cut before the lane restarts in attack from zero
    // level and zero gate.
    EXPECT_LT(quietest, 0.04f);
    EXPECT_EQ(last.stolen, 0b0100u);
    EXPECT_EQ(lanes.state[2], sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(lanes.level[2], 0.0f);
    EXPECT_EQ(lanes.gate[2], 0.0f);
    // Fast release ran in step and ends the voice instead.
    EXPECT_EQ(last.finished, 0b1000u);
    EXPECT_EQ(lanes.state[3], sorrel::engine::kEnvelopeIdle);
}

TEST_F(EnvelopeTest, IdleOnlyRunsTheGateTail)
{
    set(0, sorrel::engine::kEnvelopeIdle, 0.0f, 0.5f);
    last = sorrel::engine::Envelope::step(lanes, rates);
    EXPECT_EQ(lanes.state[0], sorrel::engine::kEnvelopeIdle);
    // An idle lane's gate still falls by one fast-release step, 0.5 becoming 0.5 * (1 -
    // fastRelease), with no state change and no finished bit.
    EXPECT_FLOAT_EQ(lanes.gate[0], 0.5f - 0.5f * rates.fastRelease);
    EXPECT_EQ(last.finished, 0u);
}

} // namespace

/*
 * Advances the envelope and gate of four voices by one sample, run when Step finds the group not
 * settled. Each lane's state picks its next level: the attack step, the decay, its current level
 * if idle, or a shared fall. Held lanes ramp the gate up and all others let it fall. A lane
 * changes state here only from attack to decay, to idle, or from steal back to attack; the last
 * two are reported as bits.
 */
#include "engine/env/SorlEnvelope.h"

namespace {

// The attack aims past full level, so it arrives in finite time.
constexpr float kAttackTarget = 1.3f;

} // namespace

SorlEnvelopeEvents CSorlEnvelope::Advance(SorlEnvelopeLanes& lanes, const SorlEnvelopeRates& rates)
{
    const SorlLaneInts state = SorlLoadLanes(lanes.state);
    const SorlLaneFloats level = SorlLoadLanes(lanes.level);
    const SorlLaneFloats gate = SorlLoadLanes(lanes.gate);
    const SorlLaneFloats zero{};
    const SorlLaneFloats one = SorlSplat(1.0f);

    const SorlLaneInts isAttack = state == Lanes(kEnvelopeAttack);
    const SorlLaneInts isDecay = state == Lanes(kEnvelopeDecay);
    const SorlLaneInts isRelease = state == Lanes(kEnvelopeRelease);
    const SorlLaneInts isSteal = state == Lanes(kEnvelopeSteal);
    const SorlLaneInts isIdle = state == Lanes(kEnvelopeIdle);
    const SorlLaneInts isHeld = isAttack | isDecay;

    const SorlLaneFloats decay = Decay(level, rates);
    const SorlLaneFloats rising = Rise(gate, rates);

    // A step towards the target, like the decay.
    SorlLaneFloats attack = level + (kAttackTarget - level) * rates.attack;
    const SorlLaneInts reached = attack >= one;
    attack = reached ? one : attack;

    // Release, steal and fast release fall the same way at different rates.
    const SorlLaneInts audible = level >= kCutLevel;
    const SorlLaneFloats fallRate = isRelease ? SorlSplat(rates.release) : SorlSplat(rates.fastRelease);
    // Levels under kCutLevel drop straight to 0; for example, 0.03 becomes 0 rather than decaying
    // further.
    const SorlLaneFloats fallen = audible ? level - level * fallRate : zero;

    const SorlLaneFloats nextLevel = isAttack ? attack : (isDecay ? decay : (isIdle ? level : fallen));

    // A lane ends only once its current level is under the cut and its gate is exactly 0; held and
    // idle lanes never end here.
    const SorlLaneInts silent = ~audible & (gate == zero) & ~isHeld & ~isIdle;
    const SorlLaneInts finished = silent & ~isSteal;
    const SorlLaneInts stolen = silent & isSteal;
    SorlLaneInts nextState = (isAttack & reached) ? Lanes(kEnvelopeDecay) : state;
    nextState = finished ? Lanes(kEnvelopeIdle) : nextState;
    // A stolen lane restarts its attack from level 0, because a silent lane's fallen level is 0.
    nextState = stolen ? Lanes(kEnvelopeAttack) : nextState;

    const SorlLaneFloats falling = gate >= kCutLevel ? gate - gate * rates.fastRelease : zero;

    SorlStoreLanes(lanes.state, nextState);
    SorlStoreLanes(lanes.level, nextLevel);
    SorlStoreLanes(lanes.gate, isHeld ? rising : falling);
    return {SorlLaneBits(finished), SorlLaneBits(stolen)};
}

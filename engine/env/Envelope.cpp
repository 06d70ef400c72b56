/*
 * Runs the full one-sample step for a group's four envelope lanes; step calls it when the group is
 * not settled. Every possible next level, gate and state is computed for all lanes, then each
 * lane's result is picked by its state mask, so there are no branches. The returned bits mark
 * lanes that went idle or finished a steal fade, and their state is already written.
 */
#include "engine/env/Envelope.h"

namespace sorrel::engine {

namespace {

// The attack aims past full level, so it arrives in finite time.
constexpr float kAttackTarget = 1.3f;

} // namespace

EnvelopeEvents Envelope::advance(EnvelopeLanes& lanes, const EnvelopeRates& rates)
{
    const LaneInts state = loadLanes(lanes.state);
    const LaneFloats level = loadLanes(lanes.level);
    const LaneFloats gate = loadLanes(lanes.gate);
    const LaneFloats zero{};
    const LaneFloats one = splat(1.0f);

    const LaneInts isAttack = state == stateLanes(kEnvelopeAttack);
    const LaneInts isDecay = state == stateLanes(kEnvelopeDecay);
    const LaneInts isRelease = state == stateLanes(kEnvelopeRelease);
    const LaneInts isSteal = state == stateLanes(kEnvelopeSteal);
    const LaneInts isIdle = state == stateLanes(kEnvelopeIdle);
    const LaneInts isHeld = isAttack | isDecay;

    const LaneFloats decaying = decay(level, rates);
    const LaneFloats rising = rise(gate, rates);

    // A step towards the target, like the decay.
    LaneFloats attack = level + (kAttackTarget - level) * rates.attack;
    const LaneInts reached = attack >= one;
    // Reaching full level clamps the attack to 1 and moves the lane to decay.
    attack = reached ? one : attack;

    // Release, steal and fast release fall the same way at different rates.
    const LaneInts audible = level >= kCutLevel;
    const LaneFloats fallRate = isRelease ? splat(rates.release) : splat(rates.fastRelease);
    // Below kCutLevel the level drops straight to 0; fast release and steal use the fastRelease
    // rate.
    const LaneFloats fallen = audible ? level - level * fallRate : zero;

    const LaneFloats nextLevel = isAttack ? attack : (isDecay ? decaying : (isIdle ? level : fallen));

    // A lane is silent only when its level is under the cut, its gate is 0 and it is neither held
    // nor idle.
    const LaneInts silent = ~audible & (gate == zero) & ~isHeld & ~isIdle;
    const LaneInts finished = silent & ~isSteal;
    const LaneInts stolen = silent & isSteal;
    LaneInts nextState = (isAttack & reached) ? stateLanes(kEnvelopeDecay) : state;
    nextState = finished ? stateLanes(kEnvelopeIdle) : nextState;
    nextState = stolen ? stateLanes(kEnvelopeAttack) : nextState;

    // Lanes that are not in attack or decay let the gate fall at the fast release rate, and it is
    // cut to 0 below kCutLevel.
    const LaneFloats falling = gate >= kCutLevel ? gate - gate * rates.fastRelease : zero;

    storeLanes(lanes.state, nextState);
    storeLanes(lanes.level, nextLevel);
    storeLanes(lanes.gate, isHeld ? rising : falling);
    return {laneBits(finished), laneBits(stolen)};
}

} // namespace sorrel::engine

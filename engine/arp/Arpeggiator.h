// The arpeggiator: plays the held or latched keys one at a time, rising,
// falling or both over one, two or six octaves, stepped by its own clock or
// by ticks from the plug-in. Each step releases the previous note and
// starts the next through the key assign, so in Poly mode the notes rotate
// through the slots and in Unison and Chord modes they retrigger the stack.
#pragma once

#include <array>
#include <cstdint>

#include "engine/voice/KeyTables.h"
#include "engine/core/Settings.h"

namespace sorrel::engine {

class KeyAssign;
class ModulationGenerator;
class Voices;

class Arpeggiator {
public:
    enum Pattern : int { kUp, kDown, kUpDown };
    using KeyTable = std::array<std::int32_t, KeyTables::kKeys>;

    Arpeggiator(Settings& settings, KeyAssign& keyAssign, const Voices& voices,
                     ModulationGenerator& mg);

    // Once per sample; lampDecrement is 10 / fs. Inline: most samples only
    // count down.
    void clockStep(float lampDecrement)
    {
        lampCountdown_ -= lampDecrement;
        if (externalClock_) {
            if (!tickPending_) {
                return;
            }
            tickPending_ = false;
        } else if (tickPending_) {
            // Key sync: the free clock starts its period again at the tick.
            tickPending_ = false;
            clockPhase_ = 1.0f;
        } else {
            clockPhase_ -= settings_.arpRate;
            if (clockPhase_ > 0.0f) {
                return;
            }
            clockPhase_ += 1.0f;
        }
        step();
    }
    void setExternalClock(bool on) { externalClock_ = on; }
    void tick() { tickPending_ = true; }

    // Handlers.
    void setOn(bool on);
    void setLatch(bool on);
    void limitOctave();    // after the range changed
    void resumeAtLastKey(); // after the pattern changed

    // A key going down while the arpeggiator is on, before the key assign
    // records it.
    void keyDown(int key, int velocity);
    // All notes off without a latched arpeggio, all sound off, and the
    // layout initialisation: the pattern starts afresh.
    void resetCounters();

    bool externalClock() const { return externalClock_; }
    bool tickPending() const { return tickPending_; }
    float lamp() const { return lampCountdown_ >= 0.0f ? 1.0f : 0.0f; }
    int slotCounter() const { return slotCounter_; }

private:
    struct Found {
        int key = 0;
        int octave = 1;
    };

    void step();
    // Whether a key to play was found in table; the search never loops
    // without end, even when the only key held is one Up never reaches.
    bool findNext(const KeyTable& table, Found& found);
    bool nextUp(const KeyTable& table);
    bool nextDown(const KeyTable& table);
    // True when a key is found or the pattern turns.
    bool nextUpDown(const KeyTable& table);
    void releaseCurrent();
    void resetScan();
    void collectHeldKeys();

    Settings& settings_;
    KeyAssign& keyAssign_;
    const Voices& voices_;
    ModulationGenerator& mg_;
    KeyTables& keys_;

    bool externalClock_ = false;
    bool tickPending_ = false;
    float clockPhase_ = 0.0f;
    int position_ = 0;
    int lastKey_ = 0;
    int octave_ = 1;
    bool falling_ = false;
    int slotCounter_ = 0;
    float lampCountdown_ = -1.0f;
};

} // namespace sorrel::engine

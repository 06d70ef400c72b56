/*
 * Steps through the held or latched key table one key at a time and sounds each found key through
 * the key assign. step picks the table, findNext advances position_ and octave_ with the pattern's
 * next function, and the previous note is released before the new one starts. keyDown, setOn and
 * setLatch fill the latched table in the KeyTables shared with the key assign, while resetScan,
 * setOn and resetCounters put the scan back at a pattern's start.
 */
#include "engine/arp/Arpeggiator.h"

#include <algorithm>

#include "engine/voice/KeyAssign.h"
#include "engine/mod/ModulationGenerator.h"
#include "engine/voice/Voices.h"

namespace sorrel::engine {

namespace {

constexpr int kTopKey = 127;
constexpr int kOctave = 12;
// Up never looks at the top key, so a table holding only that key is
// searched this often before the step gives up.
constexpr int kSearchesPerOctave = KeyTables::kKeys;

} // namespace

Arpeggiator::Arpeggiator(Settings& settings, KeyAssign& keyAssign, const Voices& voices,
                                   ModulationGenerator& mg)
    : settings_(settings), keyAssign_(keyAssign), voices_(voices), mg_(mg), keys_(keyAssign.keys())
{
}

void Arpeggiator::step()
{
    // clockStep takes 10 / fs off this each sample, so the lamp stays lit for a tenth of a second
    // after each clock.
    lampCountdown_ = 1.0f; // the lamp shows the clock even while the arpeggiator is off
    if (!settings_.arpOn) {
        return;
    }
    const auto& table = settings_.arpLatch ? keys_.latched : keys_.held;
    const int count = settings_.arpLatch ? keys_.latchedCount : keys_.heldCount;
    Found found;
    // An empty table, or a search that finds nothing, only silences the note of the previous step.
    if (count == 0 || !findNext(table, found)) {
        releaseCurrent();
        return;
    }
    const int velocity = table[found.key];
    // The old note stops only once a new key is known. Below, each octave adds 12: key 60 in
    // octave 3 plays 84, and key 120 in octave 2 would be 132 and plays 127.
    releaseCurrent();
    // Octaves above the top of the keyboard play its top note.
    const int note = std::min(found.key + kOctave * (found.octave - 1), kTopKey);
    // releaseCurrent has just moved slotCounter_ past the released slot, so in Poly mode each note
    // starts one slot further along.
    keyAssign_.startVoices(note, velocity, slotCounter_);
    mg_.restartDelay();
}

void Arpeggiator::releaseCurrent()
{
    if (settings_.keyAssign != kKeyAssignPoly) {
        keyAssign_.releaseAll();
        return;
    }
    // The layout may have shrunk since the counter last moved.
    const int slots = voices_.layout().notes;
    // With slotCounter_ 5 and a layout now of 4 notes, slot 1 is released and the counter becomes
    // 2.
    const int slot = slotCounter_ % slots;
    keyAssign_.releaseSlot(slot);
    slotCounter_ = (slot + 1) % slots;
}

bool Arpeggiator::findNext(const KeyTable& table, Found& found)
{
    // One sweep of the table per octave of the range plus one more, so the loop ends even when no
    // key can be hit; arpRange 2 gives three sweeps.
    const int searches = kSearchesPerOctave * (settings_.arpRange + 1);
    for (int search = 0; search < searches; ++search) {
        bool hit = false;
        switch (settings_.arpMode) {
        case kUp:
            hit = nextUp(table);
            break;
        case kDown:
            hit = nextDown(table);
            break;
        default:
            hit = nextUpDown(table);
            break;
        }
        // The hit stays in position_ and octave_, where the next step carries on.
        if (hit) {
            found = {position_, octave_};
            return true;
        }
    }
    return false;
}

bool Arpeggiator::nextUp(const KeyTable& table)
{
    // Up wraps before key 127 to key 0 one octave higher: from position 126 in octave 2 with
    // arpRange 2 it goes to key 0 in octave 1.
    if (++position_ >= kTopKey) {
        position_ = 0;
        octave_ = octave_ + 1 > settings_.arpRange ? 1 : octave_ + 1;
    }
    if (table[position_] == 0) {
        return false;
    }
    lastKey_ = position_;
    return true;
}

bool Arpeggiator::nextDown(const KeyTable& table)
{
    // Below key 0, Down goes to key 127 one octave lower, or to arpRange after octave 1.
    if (--position_ < 0) {
        position_ = kTopKey;
        octave_ = octave_ - 1 < 1 ? settings_.arpRange : octave_ - 1;
    }
    if (table[position_] == 0) {
        return false;
    }
    lastKey_ = position_;
    return true;
}

bool Arpeggiator::nextUpDown(const KeyTable& table)
{
    // At each end the pattern turns and plays the end note once more.
    if (!falling_) {
        if (++position_ >= kTopKey) {
            // The turn returns lastKey_ as found without reading the table; falling then counts
            // down from it.
            if (octave_ + 1 > settings_.arpRange) {
                falling_ = true;
                position_ = lastKey_;
                return true;
            }
            ++octave_;
            position_ = 0;
        }
    } else if (--position_ < 0) {
        if (octave_ - 1 < 1) {
            octave_ = 1;
            falling_ = false;
            position_ = lastKey_;
            return true;
        }
        --octave_;
        position_ = kTopKey;
    }
    if (table[position_] == 0) {
        return false;
    }
    lastKey_ = position_;
    return true;
}

void Arpeggiator::keyDown(int key, int velocity)
{
    if (settings_.arpLatch && keys_.allKeysUp) {
        // The first key after all were let go starts a new latched set.
        keys_.latched.fill(0);
        keys_.latchedCount = 0;
        // Slot 0 is released and the scan starts over at the pattern's beginning.
        keyAssign_.releaseSlot(0);
        resetScan();
        keys_.allKeysUp = false;
    } else if (!settings_.arpLatch && keys_.heldCount == 0) {
        keys_.latched.fill(0);
        keys_.latchedCount = 0;
        resetScan();
    }
    // A key already present keeps its first velocity and is counted once.
    if (keys_.latched[key] == 0) {
        ++keys_.latchedCount;
        keys_.latched[key] = velocity;
    }
}

void Arpeggiator::resetScan()
{
    if (settings_.arpMode == kDown) {
        position_ = kTopKey;
        falling_ = true;
        octave_ = settings_.arpRange;
    } else {
        position_ = 0;
        falling_ = false;
        octave_ = 1;
    }
}

void Arpeggiator::setOn(bool on)
{
    settings_.arpOn = on;
    // Switching on copies the held keys, so keys already down start the arpeggio; lastKey_ is left
    // as it was in both branches.
    if (on) {
        const bool down = settings_.arpMode == kDown;
        falling_ = down;
        octave_ = down ? settings_.arpRange : 1;
        position_ = 0;
        keyAssign_.releaseAll();
        collectHeldKeys();
    } else {
        keys_.allKeysUp = false;
        position_ = 0;
        octave_ = 1;
        falling_ = false;
        slotCounter_ = 0;
        keyAssign_.releaseAll();
    }
}

void Arpeggiator::setLatch(bool on)
{
    settings_.arpLatch = on;
    if (on) {
        collectHeldKeys();
    }
}

void Arpeggiator::limitOctave()
{
    octave_ = std::min(octave_, settings_.arpRange);
}

void Arpeggiator::resumeAtLastKey()
{
    position_ = lastKey_;
}

void Arpeggiator::resetCounters()
{
    position_ = 0;
    lastKey_ = 0;
    octave_ = 1;
    falling_ = false;
    slotCounter_ = 0;
}

void Arpeggiator::collectHeldKeys()
{
    keys_.latched = keys_.held;
    keys_.latchedCount = keys_.heldCount;
}

} // namespace sorrel::engine

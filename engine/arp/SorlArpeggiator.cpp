/*
 * Runs the arpeggio. Step, driven by the clock, reads the latched or held key table shared with
 * CSorlKeyAssign and lets FindNext move position_ and octave_ with the pattern's Next function. It
 * then releases the previous note and starts the found key, raised by whole octaves. KeyDown,
 * SetOn and SetLatch build the latched table, and ResetScan, SetOn and ResetCounters return the
 * scan to a pattern's start.
 */
#include "engine/arp/SorlArpeggiator.h"

#include <algorithm>

#include "engine/voice/SorlKeyAssign.h"
#include "engine/mod/SorlModulationGenerator.h"
#include "engine/voice/SorlVoices.h"

namespace {

constexpr int kTopKey = 127;
constexpr int kOctave = 12;
// Up never looks at the top key, so a table holding only that key is
// searched this often before the step gives up.
constexpr int kSearchesPerOctave = SorlKeyTables::kKeys;

} // namespace

CSorlArpeggiator::CSorlArpeggiator(SorlSettings& settings, CSorlKeyAssign& keyAssign, const CSorlVoices& voices,
                                   CSorlModulationGenerator& mg)
    : settings_(settings), keyAssign_(keyAssign), voices_(voices), mg_(mg), keys_(keyAssign.Keys())
{
}

void CSorlArpeggiator::Step()
{
    // A value of 1 drained by 10 / fs per sample keeps the lamp on for 0.1 s after each clock.
    lampCountdown_ = 1.0f; // the lamp shows the clock even while the arpeggiator is off
    if (!settings_.arpOn) {
        return;
    }
    // Latch picks the table: latched keys play on after release, held keys only while down.
    const auto& table = settings_.arpLatch ? keys_.latched : keys_.held;
    const int count = settings_.arpLatch ? keys_.latchedCount : keys_.heldCount;
    Found found;
    // With no key to play, the previous note is released and nothing new starts.
    if (count == 0 || !FindNext(table, found)) {
        ReleaseCurrent();
        return;
    }
    const int velocity = table[found.key];
    // Velocity is taken before the release. Below, one octave adds 12, so key 48 in octave 2 plays
    // 60 and key 125 in octave 3 is capped at 127.
    ReleaseCurrent();
    // Octaves above the top of the keyboard play its top note.
    const int note = std::min(found.key + kOctave * (found.octave - 1), kTopKey);
    // ReleaseCurrent has already moved slotCounter_ on, so the note starts in the slot after the
    // one released.
    keyAssign_.StartVoices(note, velocity, slotCounter_);
    mg_.RestartDelay();
}

void CSorlArpeggiator::ReleaseCurrent()
{
    if (settings_.keyAssign != kKeyAssignPoly) {
        keyAssign_.ReleaseAll();
        return;
    }
    // The layout may have shrunk since the counter last moved.
    const int slots = voices_.Layout().notes;
    // With 4 notes the slots go 0, 1, 2, 3, 0; a counter of 6 after a shrink to 4 releases slot 2
    // and moves on to 3.
    const int slot = slotCounter_ % slots;
    keyAssign_.ReleaseSlot(slot);
    slotCounter_ = (slot + 1) % slots;
}

bool CSorlArpeggiator::FindNext(const KeyTable& table, Found& found)
{
    // Bounds the search at arpRange + 1 sweeps of the table, two sweeps for arpRange 1, so an
    // unreachable key still ends the loop.
    const int searches = kSearchesPerOctave * (settings_.arpRange + 1);
    for (int search = 0; search < searches; ++search) {
        bool hit = false;
        switch (settings_.arpMode) {
        case kUp:
            hit = NextUp(table);
            break;
        case kDown:
            hit = NextDown(table);
            break;
        default:
            hit = NextUpDown(table);
            break;
        }
        // The hit's key and octave are left in position_ and octave_, where the next step carries
        // on.
        if (hit) {
            found = {position_, octave_};
            return true;
        }
    }
    return false;
}

bool CSorlArpeggiator::NextUp(const KeyTable& table)
{
    // Up never reads key 127: it wraps to key 0 and the next octave, or back to octave 1 after
    // arpRange.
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

bool CSorlArpeggiator::NextDown(const KeyTable& table)
{
    // From key 0, Down wraps to key 127 one octave lower, or to arpRange after octave 1.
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

bool CSorlArpeggiator::NextUpDown(const KeyTable& table)
{
    // At each end the pattern turns and plays the end note once more.
    if (!falling_) {
        if (++position_ >= kTopKey) {
            // Turning at the top returns lastKey_ without reading the table, and the fall starts
            // from there.
            if (octave_ + 1 > settings_.arpRange) {
                falling_ = true;
                position_ = lastKey_;
                return true;
            }
            ++octave_;
            position_ = 0;
        }
    } else if (--position_ < 0) {
        // At the bottom of octave 1 the scan turns upward again from lastKey_.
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

void CSorlArpeggiator::KeyDown(int key, int velocity)
{
    if (settings_.arpLatch && keys_.allKeysUp) {
        // The first key after all were let go starts a new latched set.
        keys_.latched.fill(0);
        keys_.latchedCount = 0;
        // Slot 0 is released and the scan restarts at the pattern's beginning.
        keyAssign_.ReleaseSlot(0);
        ResetScan();
        keys_.allKeysUp = false;
    } else if (!settings_.arpLatch && keys_.heldCount == 0) {
        keys_.latched.fill(0);
        keys_.latchedCount = 0;
        ResetScan();
    }
    // A duplicate key neither adds to the count nor changes the stored velocity.
    if (keys_.latched[key] == 0) {
        ++keys_.latchedCount;
        keys_.latched[key] = velocity;
    }
}

void CSorlArpeggiator::ResetScan()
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

void CSorlArpeggiator::SetOn(bool on)
{
    settings_.arpOn = on;
    // On: every voice is released and the held keys are copied in. Off: the scan and slot counter
    // are cleared. lastKey_ is untouched either way.
    if (on) {
        const bool down = settings_.arpMode == kDown;
        falling_ = down;
        octave_ = down ? settings_.arpRange : 1;
        position_ = 0;
        keyAssign_.ReleaseAll();
        CollectHeldKeys();
    } else {
        keys_.allKeysUp = false;
        position_ = 0;
        octave_ = 1;
        falling_ = false;
        slotCounter_ = 0;
        keyAssign_.ReleaseAll();
    }
}

void CSorlArpeggiator::SetLatch(bool on)
{
    settings_.arpLatch = on;
    if (on) {
        CollectHeldKeys();
    }
}

void CSorlArpeggiator::LimitOctave()
{
    // Only lowers octave_; a wider range is reached as the scan wraps.
    octave_ = std::min(octave_, settings_.arpRange);
}

void CSorlArpeggiator::ResumeAtLastKey()
{
    // The next scan moves on from the last key played rather than from a pattern start.
    position_ = lastKey_;
}

void CSorlArpeggiator::ResetCounters()
{
    position_ = 0;
    lastKey_ = 0;
    octave_ = 1;
    falling_ = false;
    slotCounter_ = 0;
}

void CSorlArpeggiator::CollectHeldKeys()
{
    // Whole tables are copied, so the latched set becomes exactly the held keys with their
    // velocities.
    keys_.latched = keys_.held;
    keys_.latchedCount = keys_.heldCount;
}

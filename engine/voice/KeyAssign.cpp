/*
 * Maps key events onto voices under the selected assign mode and Hold. keyDown claims a key record
 * and starts its voices unless the arpeggiator is on. It prefers a free record whose slot voice is
 * idle and otherwise steals the oldest. keyUp releases, brings back the previous key, or under
 * Hold only marks the record. Rebuilding the records drops every active key.
 */
#include "engine/voice/KeyAssign.h"

#include <algorithm>
#include <array>

#include "engine/voice/Voices.h"

namespace sorrel::engine {

namespace {

constexpr int kMaxNote = 127;

} // namespace

KeyAssign::KeyAssign(Settings& settings, Voices& voices) : settings_(settings), voices_(voices)
{
    rebuildRecords();
}

void KeyAssign::keyDown(int key, int velocity)
{
    // A repeated key-down for a key already held keeps its first velocity and the count, yet still
    // claims another record.
    if (keys_.held[key] == 0) {
        ++keys_.heldCount;
        keys_.held[key] = velocity;
    }

    // A slot whose voice has died away keeps other slots' release tails
    // alive; with no slot free, the oldest key gives its slot up.
    const int record = records_.freeList().empty()
                           ? records_.takeOldest()
                           : records_.takeFree([this](int slot) { return voices_.isIdle(slot); });
    // The hold mark stays, so a stolen held note's slot is still released
    // when Hold goes off.
    records_[record].key = key;
    records_[record].velocity = velocity;

    // With the arpeggiator on, the key is only recorded here and its voices are left alone.
    if (!settings_.arpOn) {
        startVoices(key, velocity, records_[record].index);
    }
}

void KeyAssign::keyUp(int key)
{
    // A key-up for a key that is not down leaves the count alone, so that it
    // always matches the table.
    if (keys_.held[key] != 0) {
        keys_.held[key] = 0;
        --keys_.heldCount;
    }
    if (keys_.heldCount <= 0) {
        keys_.heldCount = 0;
        keys_.allKeysUp = true;
    }

    // Under Hold the record stays active and its voices sound on; setHold(false) later releases
    // and frees every marked record.
    if (settings_.hold) {
        markActive(key);
        return;
    }
    int predecessor = KeyRecords::kNone;
    const int record = records_.findActive(key, predecessor);
    if (record == KeyRecords::kNone) {
        return;
    }
    if (!settings_.arpOn) {
        // In Unison and Chord a key-up that is not the newest key changes no sound and only frees
        // its record.
        if (currentMode() == kKeyAssignPoly) {
            releaseSlot(records_[record].index);
        } else if (record == records_.activeList().tail) {
            // Only the newest key sounds; letting it go brings back the one
            // pressed before it.
            if (predecessor != KeyRecords::kNone) {
                // Slot 0 is passed because these modes ignore the slot; the earlier key's stored
                // velocity is reused.
                startVoices(records_[predecessor].key, records_[predecessor].velocity, 0);
            } else {
                releaseAll();
            }
        }
    }
    records_.freeSlots(record, predecessor);
}

void KeyAssign::allNotesOff()
{
    // A latched arpeggio keeps its collected keys.
    if (settings_.arpOn && settings_.arpLatch) {
        // clearHeld keeps the latched table and latchedCount, while clearAll empties those too.
        keys_.clearHeld();
    } else {
        keys_.clearAll();
    }

    if (settings_.hold) {
        markActive(kAllKeys);
        return;
    }
    // Every active record is released and freed; outside Poly each releaseSlot call releases all
    // voices.
    records_.freeWhere([this](int record) {
        releaseSlot(records_[record].index);
        return true;
    });
}

void KeyAssign::allSoundOff()
{
    // Records are rebuilt rather than freed one by one, so no per-slot release happens before
    // every voice is cut quickly.
    keys_.clearAll();
    rebuildRecords();
    voices_.fastReleaseAll();
}

void KeyAssign::setHold(bool on)
{
    settings_.hold = on;
    if (!on) {
        releaseMarked();
    }
}

void KeyAssign::selectMode(KeyAssignMode mode)
{
    if (mode == currentMode()) {
        return;
    }
    // The capture reads the active records, so it must come before rebuildRecords below empties
    // them.
    if (mode == kKeyAssignChord && !settings_.arpOn && currentMode() == kKeyAssignPoly &&
        !records_.activeList().empty()) {
        captureChord();
    }
    // Hold goes off first, so marked notes are released under the old mode before every voice is
    // cut.
    setHold(false);
    voices_.fastReleaseAll();
    settings_.keyAssign = mode;
    rebuildRecords();
    applyDetune();
}

void KeyAssign::setUnisonDetune(float value)
{
    settings_.unisonDetune = value;
    applyDetune();
}

void KeyAssign::rebuildLayout()
{
    // Voices take the new layout first, because rebuildRecords reads the slot count back from
    // voices_.layout().
    const VoiceLayout layout = VoiceLayout::make(settings_.totalVoices, settings_.unisonVoices);
    voices_.reset(layout);
    chord_.refresh(layout.notes);
    rebuildRecords();
    applyDetune();
}

void KeyAssign::clearKeyTables()
{
    keys_.clearAll();
}

void KeyAssign::startVoices(int note, int velocity, int slot)
{
    const VoiceLayout& layout = voices_.layout();
    // Velocity 127 gives level 1.0, and 64 gives about 0.504.
    const float level = static_cast<float>(velocity) / kMaxVelocity;
    switch (currentMode()) {
    case kKeyAssignPoly:
        for (int stack = 0; stack < layout.unison; ++stack) {
            voices_.start(layout.slotVoice(slot, stack), note, level);
        }
        break;
    case kKeyAssignUnison:
        for (int voice = 0; voice < layout.total; ++voice) {
            voices_.start(voice, note, level);
        }
        break;
    case kKeyAssignChord:
        for (int entry = 0; entry < layout.notes; ++entry) {
            const int offset = chord_.working(entry).offset;
            // Example: note 120 with offset 12 clamps to 127. An empty entry is never played but
            // silences its voices.
            const int chordNote = std::clamp(note + offset, 0, kMaxNote);
            for (int stack = 0; stack < layout.unison; ++stack) {
                const int voice = layout.slotVoice(entry, stack);
                if (offset == ChordMemory::kEmpty) {
                    voices_.silence(voice);
                } else {
                    voices_.start(voice, chordNote, level);
                }
            }
        }
        break;
    }
}

void KeyAssign::releaseSlot(int slot)
{
    // Outside Poly all keys share the voices, so releasing one slot releases them all.
    if (currentMode() != kKeyAssignPoly) {
        releaseAll();
        return;
    }
    const VoiceLayout& layout = voices_.layout();
    for (int stack = 0; stack < layout.unison; ++stack) {
        voices_.release(layout.slotVoice(slot, stack));
    }
}

void KeyAssign::releaseAll()
{
    for (int voice = 0; voice < voices_.layout().total; ++voice) {
        voices_.release(voice);
    }
}

void KeyAssign::rebuildRecords()
{
    // In Poly mode a record is a note slot; the other modes stack every key
    // on the same voices, so all records take part.
    records_.rebuild(currentMode() == kKeyAssignPoly ? voices_.layout().notes : KeyRecords::kCount);
}

void KeyAssign::markActive(int key)
{
    for (int record = records_.activeList().head; record != KeyRecords::kNone; record = records_[record].next) {
        if (key == kAllKeys || records_[record].key == key) {
            records_[record].holdMark = 1;
        }
    }
}

void KeyAssign::releaseMarked()
{
    records_.freeWhere([this](int record) {
        // Only records marked while Hold was on are freed; the mark is cleared so a reused record
        // starts unmarked.
        if (records_[record].holdMark == 0) {
            return false;
        }
        records_[record].holdMark = 0;
        releaseSlot(records_[record].index);
        return true;
    });
}

void KeyAssign::captureChord()
{
    std::array<std::int32_t, KeyRecords::kCount> keys{};
    std::array<std::int32_t, KeyRecords::kCount> velocities{};
    int count = 0;
    for (int record = records_.activeList().head; record != KeyRecords::kNone; record = records_[record].next) {
        keys[count] = records_[record].key;
        velocities[count] = records_[record].velocity;
        ++count;
    }
    chord_.capture(keys.data(), velocities.data(), count, voices_.layout().notes);
}

void KeyAssign::applyDetune()
{
    voices_.setDetune(settings_.unisonDetune, currentMode() == kKeyAssignUnison);
}

} // namespace sorrel::engine

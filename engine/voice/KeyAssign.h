// Turns key events into voice starts and releases under the key-assign mode
// (Poly, Unison, Chord memory) with Hold on top: which key holds which note
// slot, voice stealing when the slots run out, releasing, the chord capture
// and the voice layout rebuild. Mode, hold and the layout requests are read
// from and written to the engine's settings.
#pragma once

#include "engine/voice/ChordMemory.h"
#include "engine/voice/KeyRecords.h"
#include "engine/voice/KeyTables.h"
#include "engine/core/Settings.h"

namespace sorrel::engine {

class Voices;

class KeyAssign {
public:
    static constexpr int kMaxVelocity = 127;
    static constexpr int kAllKeys = -1;

    KeyAssign(Settings& settings, Voices& voices);

    // velocity 1..127
    void keyDown(int key, int velocity);
    void keyUp(int key);
    void allNotesOff();
    // Clears the key assignment and fades every sounding voice out quickly.
    void allSoundOff();

    // Switching Hold off releases the notes whose keys went up meanwhile.
    void setHold(bool on);
    // Does nothing when mode is already selected.
    void selectMode(KeyAssignMode mode);
    void setUnisonDetune(float value);
    // Applies the requested voice counts: every voice goes silent at once
    // and the key records start afresh. Held keys stay in the key tables.
    void rebuildLayout();
    void clearKeyTables();

    // Voice start and release in the current mode, also for the arpeggiator.
    // In Unison and Chord modes the slot plays no role.
    void startVoices(int note, int velocity, int slot);
    void releaseSlot(int slot);
    void releaseAll();

    ChordMemory& chordMemory() { return chord_; }
    const ChordMemory& chordMemory() const { return chord_; }
    const KeyRecords& records() const { return records_; }
    const KeyTables& keys() const { return keys_; }
    // The arpeggiator keeps its latched keys here too.
    KeyTables& keys() { return keys_; }

private:
    KeyAssignMode currentMode() const { return static_cast<KeyAssignMode>(settings_.keyAssign); }
    void rebuildRecords();
    // Marks the active records of the key, or all of them for kAllKeys.
    void markActive(int key);
    void releaseMarked();
    void captureChord();
    void applyDetune();

    Settings& settings_;
    Voices& voices_;
    KeyRecords records_;
    KeyTables keys_;
    ChordMemory chord_;
};

} // namespace sorrel::engine

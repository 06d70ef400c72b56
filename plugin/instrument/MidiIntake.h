// MIDI at sample offsets: notes with key sync, controllers through the map and into
// the modulation inputs, the state they leave behind, and the notes and pedal that
// wait while a program's mute is on. Callers hold the instance lock.
#pragma once

#include "plugin/framework/NoteState.h"
#include "plugin/instrument/HeldMidi.h"

#include <array>
#include <cstdint>

namespace sorrel::plugin {

class Instrument;

class MidiIntake {
public:
    explicit MidiIntake(Instrument& instrument) : instrument_(instrument) {}

    // One message, unless the global settings turn its kind off.
    void receive(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset);
    void allSoundOff(int offset);
    // The messages of a controller reset, each as if received, held back like them.
    void resetControllers(int offset);
    // No notes, controllers at 0, registers unset, bend centred, no pressure.
    void clear();

    const NoteState& noteState() const { return notes_; }
    int lastPitchBend() const { return pitchBendValue_; }
    int lastChannelPressure() const { return channelPressureValue_; }
    int lastControllerValue(int controller) const { return controllerValues_[controller & 127]; }
    // NRPN LSB, NRPN MSB, RPN LSB, RPN MSB (controllers 98 to 101).
    int parameterNumberRegister(int which) const { return parameterNumbers_[which & 3]; }

    const HeldMidi& heldMidi() const { return held_; }
    bool notesPlayedSinceProgramSent() const { return notesPlayed_; }
    // A program send: no key is held any more, and the next note counts as the first.
    void forgetNotes();
    void clearNotesPlayed() { notesPlayed_ = false; }
    // Takes what waited for the mute, in order, as if it came now.
    void releaseHeld();
    void clearHeld() { held_.clear(); }

private:
    bool isFiltered(std::uint8_t status) const;
    // Holds what waits for the mute; everything else goes to dispatchNow.
    void dispatch(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset);
    void dispatchNow(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset);
    void noteOn(int key, int velocity, int offset);
    void noteOff(int key, int velocity, int offset);
    void controlChange(int controller, int value, int offset);
    void controllerReceived(std::uint8_t status, int controller, int value, int offset);
    void sustainPedal(int value, int offset);
    void releaseSustained(int offset);
    void programChange(int program);
    void channelPressure(int value, int offset);
    void pitchBend(int offset);
    void allNotesOff(int offset);

    Instrument& instrument_;
    NoteState notes_;
    std::array<int, 128> controllerValues_{};
    std::array<int, 4> parameterNumbers_{255, 255, 255, 255};
    int pitchBendValue_ = 8192;
    int channelPressureValue_ = 0;
    HeldMidi held_;
    bool notesPlayed_ = false;
};

} // namespace sorrel::plugin

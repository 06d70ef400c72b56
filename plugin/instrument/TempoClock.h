// Tempo: the host's, the Tempo parameter's, and the rates synced to them (the MG's
// period and the arpeggiator's tick clock).
#pragma once

#include "plugin/instrument/ArpeggiatorClock.h"
#include "plugin/instrument/Choices.h"

namespace sorrel::plugin {

class Instrument;

class TempoClock {
public:
    explicit TempoClock(Instrument& instrument) : instrument_(instrument) {}

    // Sets both synced rates from a tempo, clamped to the Tempo parameter's range.
    void setTempo(float tempo);
    // The host's tempo with MIDI Sync on, else the Tempo parameter's.
    float effectiveTempo() const;
    // Reads the host's tempo; a new one (or any, when Always) resets the synced rates.
    void takeHostTempo(TempoRefresh refresh);
    float hostTempo() const { return hostTempo_; }
    float internalTempo() const;
    static float minTempo();
    static float maxTempo();

    bool isMidiSync() const;
    bool isMgTempoSync() const;
    bool isMgKeySync() const;
    bool isArpTempoSync() const;
    bool isArpKeySync() const;

    void updateMgRate(float tempo);
    void updateArpRate(float tempo);
    // The arpeggiator's ticks inside the next rendered block, while it is synced.
    void advanceArpeggiator(int frames);
    void restartArpeggiator(int offset);
    void restartMg(int offset);
    void clear() { arpClock_.clear(); }

    float mgPeriodSamples() const { return mgPeriod_; }
    float arpPeriodSamples() const { return arpClock_.periodSamples(); }
    const ArpeggiatorClock& arpeggiatorClock() const { return arpClock_; }

private:
    float tempoPeriod(float tempo, int baseNoteIndex, int timesIndex) const;

    Instrument& instrument_;
    ArpeggiatorClock arpClock_;
    float hostTempo_ = 120.0f;
    float mgPeriod_ = 0.0f;
};

} // namespace sorrel::plugin

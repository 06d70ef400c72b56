// The global settings 0-31 (tuning, reception switches, assignable controllers),
// each a value in 0..1 (see GlobalSettings.h).
#pragma once

namespace sorrel::plugin {

class Instrument;

class Globals {
public:
    explicit Globals(Instrument& instrument) : instrument_(instrument) {}

    // Takes the instance lock, as it may retune the engine.
    void set(int index, float value);
    float value(int index) const;
    // At most length bytes including the terminating zero.
    void format(int index, char* text, int length) const;
    static int count();
    // Master tune and the selected scale's twelve offsets, as the block holds them.
    void sendTuning();

private:
    void store(int index, float value);

    Instrument& instrument_;
};

} // namespace sorrel::plugin

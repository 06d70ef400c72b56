// The engine's two external modulation inputs and the sources feeding them: channel
// pressure, pitch bend or an assignable controller, each chosen by a parameter.
#pragma once

namespace sorrel::plugin {

class Instrument;

class ModulationInputs {
public:
    // Sources (steps of the source parameters) that MIDI feeds.
    static constexpr int kSourcePressure = 3;
    static constexpr int kSourcePitchBend = 4;
    static constexpr int kSourceFirstAssignable = 5; // one for each assignable controller from here

    explicit ModulationInputs(Instrument& instrument) : instrument_(instrument) {}

    // The parameter choosing input 0's or input 1's source.
    static int sourceParameter(int input);
    // The source feeding an input, 0 to 8.
    int source(int input) const;
    // Queues the value into every input fed by this source.
    void queue(int source, float value, int offset);
    // Sends every input the value its source holds now.
    void update(int offset);
    // Both inputs back to the centre, at the start of the block.
    void recentre();

private:
    Instrument& instrument_;
};

} // namespace sorrel::plugin

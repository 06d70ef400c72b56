// Which keys are down and which still sound because the sustain pedal holds them.
#pragma once

#include <array>
#include <cstdint>

namespace sorrel::plugin {

class NoteState {
public:
    static constexpr int kKeys = 128;

    // Keys are taken modulo 128.
    void press(int key, int velocity);
    // Counts a release; true when the key stops sounding_ now (the pedal is up).
    bool release(int key, bool pedalDown);
    // Calls noteOff(key) once for every sounding_ count the pedal kept beyond the held_ count.
    template <typename NoteOff>
    void releaseSustained(NoteOff noteOff)
    {
        for (int key = 0; key < kKeys; ++key) {
            for (; sounding_[key] > held_[key]; --sounding_[key]) {
                --soundingTotal_;
                noteOff(key);
            }
        }
        if (soundingTotal_ < 0)
            soundingTotal_ = 0;
    }
    void clear();

    std::int32_t heldTotal() const { return heldCount_; }
    std::int32_t soundingTotalCount() const { return soundingTotal_; }
    std::int32_t heldKey(int key) const { return held_[key & 127]; }
    std::int32_t soundingKey(int key) const { return sounding_[key & 127]; }
    std::int32_t velocity(int key) const { return velocities_[key & 127]; }

private:
    std::int32_t heldCount_ = 0;
    std::int32_t soundingTotal_ = 0;
    std::array<std::int32_t, kKeys> held_{};
    std::array<std::int32_t, kKeys> sounding_{};
    std::array<std::int32_t, kKeys> velocities_{};
};

} // namespace sorrel::plugin

/*
 * A press raises both the held and the sounding count of a key. A release lowers the held count
 * every time, but the sounding count only with the pedal up.
 */
#include "plugin/framework/NoteState.h"

#include <algorithm>

namespace sorrel::plugin {

void NoteState::press(int key, int velocity)
{
    // Key 130, for example, is counted as key 2.
    key &= 127;
    ++heldCount_;
    ++held_[key];
    ++soundingTotal_;
    ++sounding_[key];
    velocities_[key] = velocity;
}

bool NoteState::release(int key, bool pedalDown)
{
    key &= 127;
    heldCount_ = std::max(heldCount_ - 1, 0);
    // A count reaching zero or below is reset to 0 and the key's velocity is cleared.
    if (--held_[key] <= 0) {
        held_[key] = 0;
        velocities_[key] = 0;
    }
    if (pedalDown)
        return false;
    soundingTotal_ = std::max(soundingTotal_ - 1, 0);
    sounding_[key] = std::max(sounding_[key] - 1, 0);
    return true;
}

void NoteState::clear()
{
    heldCount_ = 0;
    soundingTotal_ = 0;
    held_.fill(0);
    sounding_.fill(0);
    velocities_.fill(0);
}

} // namespace sorrel::plugin

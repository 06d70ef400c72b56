/*
 * Passes key events to the one KeyListener focused on this thread's router, answering false when
 * none is. setFocus never notifies the listener it replaces; only notifyFocusLost sends
 * onKeyFocusLost.
 */
#include "toolkit/core/KeyRouter.h"

#include "toolkit/core/KeyListener.h"
#include "toolkit/platform/Log.h"

namespace sorrel::toolkit {

bool KeyRouter::keyDown(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->onKeyDown(this, code, data);
}

bool KeyRouter::keyUp(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->onKeyUp(this, code, data);
}

bool KeyRouter::character(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->onChar(this, code, data);
}

void KeyRouter::notifyFocusLost()
{
    // Cleared before the call, so a listener that takes the focus again in onKeyFocusLost keeps
    // it.
    KeyListener* listener = focused_;
    focused_ = nullptr;
    if (listener != nullptr)
        listener->onKeyFocusLost(this);
}

void KeyRouter::setFocus(KeyListener* listener)
{
    logMessage("CMoxKey::SetFocus(%p)", static_cast<void*>(listener));
    // Setting the same holder again sends no second onKeyFocus.
    if (listener == focused_) {
        logMessage("CMoxKey::SetFocus() - already focused.");
        return;
    }
    focused_ = listener;
    if (listener != nullptr)
        listener->onKeyFocus(this);
}

} // namespace sorrel::toolkit

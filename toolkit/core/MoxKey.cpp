/*
 * Passes key-downs, key-ups and characters to the listener that holds the key router's focus, and
 * moves that focus. The listener that gains it hears OnKeyFocus; only NotifyFocusLost tells a
 * holder it lost it.
 */
#include "toolkit/core/MoxKey.h"

#include "toolkit/core/MoxKeyListener.h"
#include "toolkit/platform/MoxLog.h"

bool CMoxKey::keyDown(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->OnKeyDown(this, code, data);
}

bool CMoxKey::keyUp(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->OnKeyUp(this, code, data);
}

bool CMoxKey::Char(std::uint32_t code, std::uint32_t data)
{
    return focused_ != nullptr && focused_->OnChar(this, code, data);
}

void CMoxKey::NotifyFocusLost()
{
    CMoxKeyListener* listener = focused_;
    // Forgotten before the call, so a listener that takes the focus again from OnKeyFocusLost
    // keeps it.
    focused_ = nullptr;
    if (listener != nullptr)
        listener->OnKeyFocusLost(this);
}

void CMoxKey::SetFocus(CMoxKeyListener* listener)
{
    MoxLogMessage("CMoxKey::SetFocus(%p)", static_cast<void*>(listener));
    // Setting the same listener again, null included, only logs.
    if (listener == focused_) {
        MoxLogMessage("CMoxKey::SetFocus() - already focused.");
        return;
    }
    focused_ = listener;
    if (listener != nullptr)
        listener->OnKeyFocus(this);
}

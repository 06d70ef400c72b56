/*
 * Implements a momentary lamp that shows the frame of its index. setup needs at least one frame
 * and sets the range to 0..frames-1. A press takes the capture, starts an edit and reports the
 * index with the pressed bit; losing the capture reports the plain index and ends the edit. draw
 * layers an optional fill colour, the background and the frame, and getProperty and setProperty
 * read and write descriptor fields by key.
 */
#include "toolkit/controls/Lamp.h"

#include "toolkit/core/ControlListener.h"
#include "toolkit/graphics/DrawContext.h"

namespace sorrel::toolkit {

bool Lamp::setup(const LampSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // setupHead divides the strip height by frames to get one frame's height.
    if (setup == nullptr || setup->frames < 1 || !setupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    finishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

bool Lamp::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    // Whichever control holds keyboard focus in the key router gives it up before the capture is
    // taken.
    releaseRouterFocus();
    takeCapture();
    beginEdit(index_);
    valueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}

// The release ends the capture, whose loss reports it: once, as for a capture
// taken away.
void Lamp::onCaptureLost(MouseRouter*)
{
    valueChanged(index_);
    endEdit();
}

bool Lamp::onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    // Without a listener, or when it declines, the right click is left unhandled.
    return listener_ != nullptr && listener_->onControlRButtonDown(this, x, y, modifiers);
}

bool Lamp::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    // The move is consumed while captured, whatever the listener answers.
    preMouseMove(x, y, modifiers); // the lamp itself ignores moves
    return true;
}

void Lamp::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    // A colour of 0 means no fill; the fill goes under the background and the frame.
    if (fillColour_ != 0) {
        context.setFillColor(fillColour_);
        context.fillRect(rect_);
    }
    drawBackground(context, setup_.head);
    // setProperty can replace the strip with null after setup, so the frame is drawn only when a
    // strip is present.
    if (setup_.head.strip != nullptr)
        drawFrame(context, *setup_.head.strip, index_, drawOpacity());
}

std::int32_t Lamp::getProperty(int key) const
{
    switch (key) {
    case kX:
        return setup_.head.x;
    case kY:
        return setup_.head.y;
    case kWidth:
        return setup_.head.width;
    case kHeight:
        return setup_.head.height;
    case kBackgroundX:
        return setup_.head.backgroundX;
    case kBackgroundY:
        return setup_.head.backgroundY;
    case kExtra:
        return setup_.extra;
    case kFrames:
        return setup_.frames;
    // kStrip, kBackground and unknown keys read as 0.
    default:
        return 0;
    }
}

void Lamp::setProperty(int key, std::int32_t value, const Bitmap* bitmap)
{
    // Only the copied descriptor changes: rect_, the index range and the dirty flag stay as they
    // were, e.g. kFrames leaves indexMax_ untouched.
    switch (key) {
    case kX:
        setup_.head.x = value;
        break;
    case kY:
        setup_.head.y = value;
        break;
    case kWidth:
        setup_.head.width = value;
        break;
    case kHeight:
        setup_.head.height = value;
        break;
    case kStrip:
        setup_.head.strip = bitmap;
        break;
    case kBackground:
        setup_.head.background = bitmap;
        break;
    case kBackgroundX:
        setup_.head.backgroundX = value;
        break;
    case kBackgroundY:
        setup_.head.backgroundY = value;
        break;
    case kExtra:
        setup_.extra = value;
        break;
    case kFrames:
        setup_.frames = value;
        break;
    default:
        break;
    }
}

} // namespace sorrel::toolkit

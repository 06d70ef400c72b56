// A layer and a control that write down the mouse events they receive.
#pragma once

#include "tests/toolkit/support/BitmapTools.h"
#include "toolkit/core/Control.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <string>
#include <vector>

namespace sorrel::test {

using EventLog = std::vector<std::string>;

// Builds one log line as who, what and the position, e.g. Entry("a", "down", 3, 4) gives "a down
// 3,4"; tests compare whole logs against such strings.
inline std::string Entry(const std::string& who, const char* what, int x, int y)
{
    return who + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
}

// Logs every left press and returns handles_, so a test decides whether the layer consumes the
// press. It logs and claims every wheel event, with the delta in the text, e.g. "bg wheel -120
// 5,6".
class ProbeLayer : public toolkit::Layer {
public:
    ProbeLayer(std::string name, EventLog& log, bool handles) : name_(std::move(name)), log_(log), handles_(handles) {}
    bool onLButtonDown(toolkit::MouseRouter*, int x, int y, toolkit::Modifiers) override
    {
        log_.push_back(Entry(name_, "down", x, y));
        return handles_;
    }
    bool onMouseWheel(toolkit::MouseRouter*, int x, int y, int, int delta, toolkit::Modifiers) override
    {
        log_.push_back(Entry(name_, ("wheel " + std::to_string(delta)).c_str(), x, y));
        return true;
    }
    // Fills the layer's pixels with one colour.
    void paint(std::uint32_t colour)
    {
        fill(getOffscreen()->getBitmap(), getRect().width(), getRect().height(), [colour](int, int) { return colour; });
    }

private:
    std::string name_;
    // A reference, so the EventLog must outlive the probe.
    EventLog& log_;
    bool handles_;
};

class ProbeControl : public toolkit::Control {
public:
    ProbeControl(std::string name, EventLog& log, bool captures = false)
        : name_(std::move(name)), log_(log), captures_(captures)
    {
    }
    // Builds a single head from the rectangle. head.strip takes the strip's address, not a copy.
    // finishSetup runs only when setupHead accepts the head; otherwise it returns false.
    bool setup(const toolkit::Rect& rect, const toolkit::Bitmap& strip)
    {
        toolkit::ControlHead head;
        head.x = rect.left;
        head.y = rect.top;
        head.width = rect.width();
        head.height = rect.height();
        head.strip = &strip;
        if (!setupHead(&head, 1))
            return false;
        finishSetup(0, 0, 0, 1);
        return true;
    }
    bool onLButtonDown(toolkit::MouseRouter*, int x, int y, toolkit::Modifiers) override
    {
        log_.push_back(Entry(name_, "down", x, y));
        // Only a control built with captures takes the capture, and only on a press. Later moves
        // are logged only while that capture is held.
        if (captures_)
            takeCapture();
        return true;
    }
    bool onLButtonUp(toolkit::MouseRouter*, int x, int y, toolkit::Modifiers) override
    {
        log_.push_back(Entry(name_, "up", x, y));
        // Calls releaseCapture on every release, whether or not this control took the capture.
        releaseCapture();
        return true;
    }
    bool onMouseMove(toolkit::MouseRouter*, int x, int y, toolkit::Modifiers) override
    {
        // Returns false without logging while the capture is not held, leaving the move unclaimed.
        if (holdsCapture())
            log_.push_back(Entry(name_, "move", x, y));
        return holdsCapture();
    }
    // Logs "<name> lost", with no position.
    void onCaptureLost(toolkit::MouseRouter*) override { log_.push_back(name_ + " lost"); }
    using toolkit::Control::takeCapture;

private:
    std::string name_;
    EventLog& log_;
    bool captures_;
};

} // namespace sorrel::test

// A layer and a control that write down the mouse events they receive.
#pragma once

#include "tests/toolkit/support/BitmapTools.h"
#include "toolkit/controls/MoxControl.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxOffscreenContext.h"

#include <string>
#include <vector>

namespace sorrel::test {

using EventLog = std::vector<std::string>;

inline std::string Entry(const std::string& who, const char* what, int x, int y)
{
    return who + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
}

class ProbeLayer : public CMoxWindowLayer {
public:
    ProbeLayer(std::string name, EventLog& log, bool handles) : name_(std::move(name)), log_(log), handles_(handles) {}
    bool OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers) override
    {
        log_.push_back(Entry(name_, "down", x, y));
        return handles_;
    }
    bool OnMouseWheel(CMoxMouse*, int x, int y, int, int delta, MoxModifiers) override
    {
        log_.push_back(Entry(name_, ("wheel " + std::to_string(delta)).c_str(), x, y));
        return true;
    }
    // Fills the layer's pixels with one colour.
    void Paint(std::uint32_t colour)
    {
        Fill(GetOffscreen()->GetBitmap(), GetRect().Width(), GetRect().Height(), [colour](int, int) { return colour; });
    }

private:
    std::string name_;
    EventLog& log_;
    bool handles_;
};

class ProbeControl : public CMoxControl {
public:
    ProbeControl(std::string name, EventLog& log, bool captures = false)
        : name_(std::move(name)), log_(log), captures_(captures)
    {
    }
    bool Setup(const CMoxRect& rect, const CMoxBmp& strip)
    {
        MoxControlHead head;
        head.x = rect.left;
        head.y = rect.top;
        head.width = rect.Width();
        head.height = rect.Height();
        head.strip = &strip;
        if (!SetupHead(&head, 1))
            return false;
        FinishSetup(0, 0, 0, 1);
        return true;
    }
    bool OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers) override
    {
        log_.push_back(Entry(name_, "down", x, y));
        if (captures_)
            TakeCapture();
        return true;
    }
    bool OnLButtonUp(CMoxMouse*, int x, int y, MoxModifiers) override
    {
        log_.push_back(Entry(name_, "up", x, y));
        ReleaseCapture();
        return true;
    }
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers) override
    {
        if (HoldsCapture())
            log_.push_back(Entry(name_, "move", x, y));
        return HoldsCapture();
    }
    void OnCaptureLost(CMoxMouse*) override { log_.push_back(name_ + " lost"); }
    using CMoxControl::TakeCapture;

private:
    std::string name_;
    EventLog& log_;
    bool captures_;
};

} // namespace sorrel::test

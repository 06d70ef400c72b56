// The mouse router of the UI thread: who holds the capture, where the last event
// was, and the cursor table. It exists between the first Create and the last
// Release on that thread (each open editor has its own UI thread, so this is what
// "process-wide" means for one editor).
#pragma once

#include "toolkit/core/MoxModifiers.h"
#include "toolkit/core/MoxThreadSingleton.h"
#include "toolkit/graphics/MoxPoint.h"

class CMoxMouseListener;
class CMoxWindow;

class CMoxMouse : public CMoxThreadSingleton<CMoxMouse> {
public:
    static constexpr int kCursorCount = 18;

    virtual ~CMoxMouse() = default;
    CMoxMouse(const CMoxMouse&) = delete;
    CMoxMouse& operator=(const CMoxMouse&) = delete;

    // The listener receives every mouse event of the window's thread in screen
    // coordinates until the capture ends; the previous holder hears it lost it.
    void SetCapture(CMoxMouseListener* listener, CMoxWindow* window);
    // Ends the pointer grab and tells the holder.
    void ReleaseCapture();
    // The system took the capture away: tells the holder, grab untouched.
    virtual void NotifyCaptureLost();
    CMoxMouseListener* GetCapture() const { return captured_; }

    // Screen position of the last button or move event.
    void GetCursorPos(CMoxPoint& point) const { point = lastScreen_; }
    // Selects cursor 0-17 of the table; other numbers do nothing.
    void SetCursor(int index);

    // Kept by the window for every button and move event.
    void Record(CMoxWindow* window, CMoxPoint screen, CMoxPoint client, MoxModifiers modifiers);
    CMoxWindow* GetLastWindow() const { return lastWindow_; }
    CMoxPoint GetLastClient() const { return lastClient_; }
    MoxModifiers GetLastModifiers() const { return lastModifiers_; }
    // A window that closes leaves no trace here.
    void ForgetWindow(CMoxWindow* window);

private:
    friend class CMoxThreadSingleton<CMoxMouse>;
    CMoxMouse() = default;

    CMoxMouseListener* captured_ = nullptr;
    CMoxWindow* captureWindow_ = nullptr;
    CMoxWindow* lastWindow_ = nullptr;
    CMoxPoint lastScreen_;
    CMoxPoint lastClient_;
    MoxModifiers lastModifiers_ = 0;
};

// The base of every control: its rectangle, a float value and an integer index
// with their ranges, visibility, enabled and dirty state, the keyboard-focus
// frame, and the plumbing from routed events to its handlers and its listener.
#pragma once

#include "toolkit/core/ChangeFlag.h"
#include "toolkit/core/Redraw.h"

#include "toolkit/core/ControlHead.h"
#include "toolkit/core/DragListener.h"
#include "toolkit/core/KeyFocusListener.h"
#include "toolkit/core/KeyListener.h"
#include "toolkit/core/MouseListener.h"
#include "toolkit/graphics/Rect.h"

#include <cstdint>
#include <optional>

namespace sorrel::toolkit {

class Bitmap;
class ControlListener;
class DrawContext;
class Window;
class Layer;

class Control : public MouseListener,
                    public KeyListener,
                    public KeyFocusListener,
                    public DragListener {
public:
    // Bit 31 of a reported value: a pressed switch or lamp, a key played.
    static constexpr std::uint32_t kPressed = 0x80000000u;
    static constexpr std::uint32_t kDefaultFocusFrameColour = 0xFFBDFF00u;
    static constexpr float kDefaultDisabledOpacity = 0.5f;
    static constexpr int kEditingFocus = 1;

    Control() = default;
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Screen events reach the local handlers in control coordinates; button
    // events only while the control is enabled.
    bool onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args) override;
    // A move without the capture is a hover: only the listener's pre-move hook hears it.
    bool onMouseEvent(MouseRouter* mouse, const MouseArgs& args) override;
    // A double click acts as a press unless a control says otherwise.
    bool onLButtonDblClk(MouseRouter* mouse, int x, int y, Modifiers modifiers) override
    {
        return onLButtonDown(mouse, x, y, modifiers);
    }
    // A release ends the capture the control holds (its loss ends the gesture);
    // a control without the capture leaves it unhandled.
    bool onLButtonUp(MouseRouter*, int, int, Modifiers) override;
    // Whole notches move a control that steps by the wheel, as one edit.
    bool onMouseWheel(MouseRouter*, int x, int y, int reserved, int delta, Modifiers modifiers) override;

    virtual void reset() {}
    // Gives up focus and capture and leaves the layer; the control is no longer created.
    virtual void destroy();
    virtual bool setPosition(int x, int y, Dirty markDirty);
    virtual bool setSize(int width, int height, Dirty markDirty);
    // Paints the control into the context (its layer's pixels).
    virtual void draw(DrawContext& context);
    virtual void drawFocusFrame(DrawContext& context);
    virtual void erase(DrawContext&) {}
    // Draws a dirty (or, forced, any) visible control, erases a hidden one that
    // needs it, and redraws its area through the layer.
    virtual void update(Update force, Paint now);
    virtual void setDirty(bool dirty) { dirty_ = dirty; }
    virtual bool isDirty() const { return dirty_; }
    virtual void refreshNow() { update(Update::IfDirty, Paint::Later); }
    virtual void setBackground(const Bitmap*, Dirty) {}
    virtual void show(Dirty markDirty);
    virtual void hide(Dirty markDirty);
    virtual float getValue() const { return value_; }
    virtual void setValue(float value) { value_ = value; }
    virtual float getValueMin() const { return valueMin_; }
    virtual void setValueMin(float value) { valueMin_ = value; }
    virtual float getValueMax() const { return valueMax_; }
    virtual void setValueMax(float value) { valueMax_ = value; }
    virtual std::int32_t getIndex() const { return index_; }
    // The base stores any value; the controls keep it in their range.
    virtual void setIndex(std::int32_t index, Dirty) { index_ = index; }
    virtual std::int32_t getIndexMin() const { return indexMin_; }
    virtual void setIndexMin(std::int32_t index) { indexMin_ = index; }
    virtual std::int32_t getIndexMax() const { return indexMax_; }
    virtual void setIndexMax(std::int32_t index) { indexMax_ = index; }
    virtual int getTextLength() const { return 0; }
    virtual void setText(const char*, Dirty) {}
    virtual std::int32_t getProperty(int) const { return 0; }
    virtual void setProperty(int, std::int32_t, const Bitmap*) {}
    // The layer let the control go.
    virtual void onDetach() { layer_ = nullptr; }
    virtual void onFocusGainedSelf() {}
    virtual void onFocusLostSelf() {}
    virtual bool onKeyDownSelf(std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onKeyRepeatSelf(std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onKeyUpSelf(std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onCharSelf(std::uint32_t, std::uint32_t) { return false; }

    // The window's key focus: the listener hears first, then the control itself.
    void onFocusGained(KeyFocus*, std::uint32_t, std::uint32_t) override;
    void onFocusLost(KeyFocus*, std::uint32_t, std::uint32_t) override;
    bool onFocusKeyDown(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers) override;
    bool onFocusKeyRepeat(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers) override;
    bool onFocusKeyUp(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers) override;
    bool onFocusChar(KeyFocus*, std::uint32_t character, std::uint32_t data) override;

    // Width of the focus frame outside the rectangle; negative counts as 0.
    void setMargin(int pixels);
    // Any index but -1 takes the window's key focus, -1 gives it back; from
    // kEditingFocus on (a text field editing) the window takes the keyboard too.
    void setFocusIndex(int index);
    void releaseKeyFocus();
    bool hasKeyFocus() const;
    // Selects the control's cursor unless it has none (-1).
    void applyCursor() const;
    bool containsScreenPoint(int x, int y) const override;
    // A disabled control is drawn at the disabled opacity and hears no clicks.
    void enable(bool enable, Dirty markDirty);

    void setListener(ControlListener* listener) { listener_ = listener; }
    ControlListener* getListener() const { return listener_; }
    Layer* getLayer() const { return layer_; }
    const Rect& getRect() const { return rect_; }
    const Rect& getOuterRect() const { return outerRect_; }
    std::int32_t getTag() const { return tag_; }
    std::int32_t getSubTag() const { return subTag_; }
    bool isCreated() const { return created_; }
    bool isVisible() const { return visible_; }
    bool isEnabled() const { return enabled_; }
    int getFocusIndex() const { return focusIndex_; }
    void setCursor(int index) { cursor_ = index; }
    void setWantsFocus(bool wants) { wantsFocus_ = wants; }
    void setFocusFrameColour(std::uint32_t colour) { focusFrameColour_ = colour; }
    void setThinFrame(bool thin) { thinFrame_ = thin; }
    void setDisabledOpacity(float opacity) { disabledOpacity_ = opacity; }

protected:
    // Takes the rectangle from the head; false when the head or its strip is missing.
    bool setupHead(const ControlHead* head, int frames);
    // Stores tag, sub-tag and index range and marks the control created and enabled.
    void finishSetup(std::int32_t tag, std::int32_t subTag, std::int32_t indexMin, std::int32_t indexMax);
    // Limits the index to the range; stores it and, asked, marks dirty when it changed.
    void clampIndex(std::int32_t index, Dirty markDirty);
    // A value limited to the index range.
    std::int32_t clamped(std::int64_t value) const;
    // The index moved by steps, limited to the range.
    std::int32_t steppedBy(std::int64_t steps) const { return clamped(std::int64_t{index_} + steps); }

    // Moves or resizes; false when not created or in no layer.
    bool place(const Rect& rect, Dirty markDirty);
    Window* getWindow() const;
    void takeCapture();
    void releaseCapture() const;
    bool holdsCapture() const;
    // Lets the key router forget its listener, as a gesture starts.
    static void releaseRouterFocus();
    // The opacity a control draws with: 1 enabled, the disabled opacity otherwise.
    float drawOpacity() const { return enabled_ ? 1.0f : disabledOpacity_; }
    // Draws frame n of a strip (frames of the control's height) over the rectangle.
    void drawFrame(DrawContext& context, const Bitmap& strip, int frame, float opacity) const;
    void drawBackground(DrawContext& context, const ControlHead& head) const;
    // The index the wheel moves to by notches (positive away from the user);
    // nothing for a control the wheel does not step.
    virtual std::optional<std::int32_t> wheelValue(int /*notches*/, Modifiers) { return std::nullopt; }
    // The listener's pre-press hook; true when it took the press.
    bool preButtonDown(int x, int y, Modifiers modifiers);
    // The listener's pre-move hook; true when it took the move.
    bool preMouseMove(int x, int y, Modifiers modifiers);
    void beginEdit(std::int32_t value);
    void endEdit();
    void valueChanged(std::int32_t value);

    Rect rect_;
    Rect outerRect_;
    ControlListener* listener_ = nullptr;
    float value_ = 0.0f;
    float valueMin_ = 0.0f;
    float valueMax_ = 1.0f;
    std::int32_t index_ = 0;
    std::int32_t indexMin_ = 0;
    std::int32_t indexMax_ = 1;
    bool created_ = false;
    bool visible_ = false;
    bool enabled_ = false;
    bool wantsFocus_ = false;
    ChangeFlag dirty_{true};
    ChangeFlag needsErase_{false};
    int focusIndex_ = -1;
    int cursor_ = -1;
    std::uint32_t focusFrameColour_ = kDefaultFocusFrameColour;
    float disabledOpacity_ = kDefaultDisabledOpacity;
    int margin_ = 0;
    bool thinFrame_ = false;

private:
    friend class Layer;

    Layer* layer_ = nullptr;
    std::int32_t tag_ = 0;
    std::int32_t subTag_ = 0;
};

} // namespace sorrel::toolkit

// The base of every control: its rectangle, a float value and an integer index
// with their ranges, visibility, enabled and dirty state, the keyboard-focus
// frame, and the plumbing from routed events to its handlers and its listener.
#pragma once

#include "toolkit/controls/MoxControlSetups.h"
#include "toolkit/core/MoxDragListener.h"
#include "toolkit/core/MoxKeyFocusListener.h"
#include "toolkit/core/MoxKeyListener.h"
#include "toolkit/core/MoxMouseListener.h"
#include "toolkit/graphics/MoxRect.h"

#include <cstdint>

class CMoxBmp;
class CMoxControlListener;
class CMoxDrawContext;
class CMoxWindow;
class CMoxWindowLayer;

class CMoxControl : public CMoxMouseListener,
                    public CMoxKeyListener,
                    public CMoxKeyFocusListener,
                    public CMoxDragListener {
public:
    // Bit 31 of a reported value: a pressed switch or lamp, a key played.
    static constexpr std::uint32_t kPressed = 0x80000000u;
    static constexpr std::uint32_t kDefaultFocusFrameColour = 0xFFBDFF00u;
    static constexpr float kDefaultDisabledOpacity = 0.5f;
    static constexpr int kEditingFocus = 1;

    CMoxControl() = default;
    ~CMoxControl() override;
    CMoxControl(const CMoxControl&) = delete;
    CMoxControl& operator=(const CMoxControl&) = delete;

    // Screen events reach the local handlers in control coordinates; button
    // events only while the control is enabled.
    bool OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args) override;
    // A move without the capture is a hover: only the listener's pre-move hook hears it.
    bool OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args) override;
    // A double click acts as a press unless a control says otherwise.
    bool OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override
    {
        return OnLButtonDown(mouse, x, y, modifiers);
    }
    // A release ends the capture the control holds (its loss ends the gesture);
    // a control without the capture leaves it unhandled.
    bool OnLButtonUp(CMoxMouse*, int, int, MoxModifiers) override;

    virtual void reset() {}
    // Gives up focus and capture and leaves the layer; the control is no longer created.
    virtual void Destroy();
    virtual bool SetPosition(int x, int y, bool markDirty);
    virtual bool SetSize(int width, int height, bool markDirty);
    // Paints the control into the context (its layer's pixels).
    virtual void Draw(CMoxDrawContext& context);
    virtual void DrawFocusFrame(CMoxDrawContext& context);
    virtual void Erase(CMoxDrawContext&) {}
    // Draws a dirty (or, forced, any) visible control, erases a hidden one that
    // needs it, and redraws its area through the layer.
    virtual void Update(bool force, bool now);
    virtual void SetDirty(bool dirty) { dirty_ = dirty; }
    virtual bool IsDirty() const { return dirty_; }
    virtual void RefreshNow() { Update(false, false); }
    virtual void SetBackground(const CMoxBmp*, bool) {}
    virtual void Show(bool markDirty);
    virtual void Hide(bool markDirty);
    virtual float GetValue() const { return value_; }
    virtual void SetValue(float value) { value_ = value; }
    virtual float GetValueMin() const { return valueMin_; }
    virtual void SetValueMin(float value) { valueMin_ = value; }
    virtual float GetValueMax() const { return valueMax_; }
    virtual void SetValueMax(float value) { valueMax_ = value; }
    virtual std::int32_t GetIndex() const { return index_; }
    // The base stores any value; the controls keep it in their range.
    virtual void SetIndex(std::int32_t index, bool) { index_ = index; }
    virtual std::int32_t GetIndexMin() const { return indexMin_; }
    virtual void SetIndexMin(std::int32_t index) { indexMin_ = index; }
    virtual std::int32_t GetIndexMax() const { return indexMax_; }
    virtual void SetIndexMax(std::int32_t index) { indexMax_ = index; }
    virtual int GetTextLength() const { return 0; }
    virtual void SetText(const char*, bool) {}
    virtual std::int32_t GetProperty(int) const { return 0; }
    virtual void SetProperty(int, std::int32_t, const CMoxBmp*) {}
    // The layer let the control go.
    virtual void OnDetach() { layer_ = nullptr; }
    virtual void OnFocusGainedSelf() {}
    virtual void OnFocusLostSelf() {}
    virtual bool OnKeyDownSelf(std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnKeyRepeatSelf(std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnKeyUpSelf(std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnCharSelf(std::uint32_t, std::uint32_t) { return false; }

    // The window's key focus: the listener hears first, then the control itself.
    void OnFocusGained(CMoxKeyFocus*, std::uint32_t, std::uint32_t) override;
    void OnFocusLost(CMoxKeyFocus*, std::uint32_t, std::uint32_t) override;
    bool OnFocusKeyDown(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers) override;
    bool OnFocusKeyRepeat(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers) override;
    bool OnFocusKeyUp(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers) override;
    bool OnFocusChar(CMoxKeyFocus*, std::uint32_t character, std::uint32_t data) override;

    // Width of the focus frame outside the rectangle; negative counts as 0.
    void SetMargin(int pixels);
    // Any index but -1 takes the window's key focus, -1 gives it back; from
    // kEditingFocus on (a text field editing) the window takes the keyboard too.
    void SetFocusIndex(int index);
    void ReleaseKeyFocus();
    bool HasKeyFocus() const;
    // Selects the control's cursor unless it has none (-1).
    void ApplyCursor() const;
    bool ContainsScreenPoint(int x, int y) const;
    // A disabled control is drawn at the disabled opacity and hears no clicks.
    void Enable(bool enable, bool markDirty);

    void SetListener(CMoxControlListener* listener) { listener_ = listener; }
    CMoxControlListener* GetListener() const { return listener_; }
    CMoxWindowLayer* GetLayer() const { return layer_; }
    const CMoxRect& GetRect() const { return rect_; }
    const CMoxRect& GetOuterRect() const { return outerRect_; }
    std::int32_t GetTag() const { return tag_; }
    std::int32_t GetSubTag() const { return subTag_; }
    bool IsCreated() const { return created_; }
    bool IsVisible() const { return visible_; }
    bool IsEnabled() const { return enabled_; }
    int GetFocusIndex() const { return focusIndex_; }
    void SetCursor(int index) { cursor_ = index; }
    void SetWantsFocus(bool wants) { wantsFocus_ = wants; }
    void SetFocusFrameColour(std::uint32_t colour) { focusFrameColour_ = colour; }
    void SetThinFrame(bool thin) { thinFrame_ = thin; }
    void SetDisabledOpacity(float opacity) { disabledOpacity_ = opacity; }

protected:
    // Takes the rectangle from the head; false when the head or its strip is missing.
    bool SetupHead(const MoxControlHead* head, int frames);
    // Stores tag, sub-tag and index range and marks the control created and enabled.
    void FinishSetup(std::int32_t tag, std::int32_t subTag, std::int32_t indexMin, std::int32_t indexMax);
    // Limits the index to the range; stores it and, asked, marks dirty when it changed.
    void ClampIndex(std::int32_t index, bool markDirty);

    // Moves or resizes; false when not created or in no layer.
    bool Place(const CMoxRect& rect, bool markDirty);
    CMoxWindow* GetWindow() const;
    void TakeCapture();
    void ReleaseCapture() const;
    bool HoldsCapture() const;
    // Lets the key router forget its listener, as a gesture starts.
    static void ReleaseRouterFocus();
    // The opacity a control draws with: 1 enabled, the disabled opacity otherwise.
    float DrawOpacity() const { return enabled_ ? 1.0f : disabledOpacity_; }
    // Draws frame n of a strip (frames of the control's height) over the rectangle.
    void DrawFrame(CMoxDrawContext& context, const CMoxBmp& strip, int frame, float opacity) const;
    void DrawBackground(CMoxDrawContext& context, const MoxControlHead& head) const;
    // The listener's pre-press hook; true when it took the press.
    bool PreButtonDown(int x, int y, MoxModifiers modifiers);
    // The listener's pre-move hook; true when it took the move.
    bool PreMouseMove(int x, int y, MoxModifiers modifiers);
    void BeginEdit(std::int32_t value);
    void EndEdit();
    void ValueChanged(std::int32_t value);

    CMoxRect rect_;
    CMoxRect outerRect_;
    CMoxControlListener* listener_ = nullptr;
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
    bool dirty_ = true;
    bool needsErase_ = false;
    int focusIndex_ = -1;
    int cursor_ = -1;
    std::uint32_t focusFrameColour_ = kDefaultFocusFrameColour;
    float disabledOpacity_ = kDefaultDisabledOpacity;
    int margin_ = 0;
    bool thinFrame_ = false;

private:
    friend class CMoxWindowLayer;

    CMoxWindowLayer* layer_ = nullptr;
    std::int32_t tag_ = 0;
    std::int32_t subTag_ = 0;
};

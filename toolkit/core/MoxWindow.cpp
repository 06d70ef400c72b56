/*
 * Hosts the toolkit in one native child window: it owns the native window, a root layer whose
 * offscreen bitmap holds the composite, and a stack of layers drawn bottom to top into that
 * composite. OnNativeEvent splits the native events. Mouse events go through the thread's mouse
 * router to the capture holder or down the layer stack; key events go to the window's focus
 * holder, or else to the key router; expose events copy the composite to the screen. A redraw
 * either composites at once or queues its area until FlushDirtyRects.
 */
#include "toolkit/core/MoxWindow.h"

#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxMessageBox.h"
#include "toolkit/platform/MoxPlatform.h"

#include <algorithm>
#include <new>

namespace {

// Picks the row by button, any button other than left and middle counting as right, and the column
// by press, double click or release. For example, a middle release gives row 1, column 2, which is
// MButtonUp. Events of any other kind become MouseMove.
MoxMouseEvent mouseEvent(const MoxNativeEvent& event)
{
    constexpr MoxMouseEvent kButtons[3][3] = {
        {MoxMouseEvent::LButtonDown, MoxMouseEvent::LButtonDblClk, MoxMouseEvent::LButtonUp},
        {MoxMouseEvent::MButtonDown, MoxMouseEvent::MButtonDblClk, MoxMouseEvent::MButtonUp},
        {MoxMouseEvent::RButtonDown, MoxMouseEvent::RButtonDblClk, MoxMouseEvent::RButtonUp},
    };
    const int button = event.button == MoxButton::Left ? 0 : event.button == MoxButton::Middle ? 1 : 2;
    switch (event.kind) {
    case MoxEventKind::ButtonDown:
        return kButtons[button][0];
    case MoxEventKind::ButtonDoubleClick:
        return kButtons[button][1];
    case MoxEventKind::ButtonUp:
        return kButtons[button][2];
    case MoxEventKind::Wheel:
        return MoxMouseEvent::MouseWheel;
    default:
        return MoxMouseEvent::MouseMove;
    }
}

// Without a mouse router these events say so; the others are dropped quietly.
bool complainsWithoutMouse(MoxMouseEvent event)
{
    return event != MoxMouseEvent::MButtonUp && event != MoxMouseEvent::MButtonDblClk &&
           event != MoxMouseEvent::MouseWheel;
}

// Keys the window passes to the key router as characters from their key-down.
bool isRoutedKey(std::uint32_t key)
{
    switch (key) {
    case kMoxKeyBack:
    case kMoxKeyReturn:
    case kMoxKeyEscape:
    case kMoxKeyLeft:
    case kMoxKeyUp:
    case kMoxKeyRight:
    case kMoxKeyDown:
    case kMoxKeyDelete:
        return true;
    default:
        return false;
    }
}

} // namespace

CMoxWindow::CMoxWindow() = default;

CMoxWindow::~CMoxWindow() { Close(); }

// Fails when the window is already open. The key focus is attached before the root layer is made;
// if that step fails, both are undone so the window stays closed and Open can be tried again.
bool CMoxWindow::Open(MoxNativeHandle parent, int width, int height, int scale)
{
    if (native_)
        return false;
    scale_ = scale;
    native_ = MoxGetPlatform().CreateChildWindow(parent, width, height, scale, *this);
    if (!native_)
        return false;
    keyFocus_.Attach(native_.get());
    if (!CreateRootLayer()) {
        keyFocus_.Attach(nullptr);
        native_.reset();
        return false;
    }
    // Shown only once the root layer exists.
    native_->Map(true);
    return true;
}

void CMoxWindow::Close()
{
    if (!native_)
        return;
    // Layers go first, then the focus holder hears OnFocusLost unless keep-focus is set, then the
    // mouse router forgets this window, and only then is the native window destroyed. The
    // destructor takes the same path.
    DestroyLayers();
    keyFocus_.ReleaseFocus(nullptr);
    keyFocus_.Attach(nullptr);
    if (CMoxMouse* mouse = CMoxMouse::Get())
        mouse->ForgetWindow(this);
    native_.reset();
}

void CMoxWindow::InvalidateRect(const CMoxRect* rect)
{
    if (native_)
        native_->Invalidate(rect);
}

void CMoxWindow::AddDirtyRect(const CMoxRect* rect)
{
    const CMoxRect area = rect != nullptr ? *rect : GetClientRect();
    if (!listMode_) {
        // Outside list mode, one rectangle grows to the union of all requests; when it has no
        // width, it is replaced instead of merged.
        dirty_ = dirty_.Width() > 0 ? dirty_.Union(area) : area;
        return;
    }
    // In list mode, an area inside one already kept is dropped, and an area covering a kept one
    // replaces the first such. For example, with (0,0,50,50) kept, (10,10,20,20) adds nothing and
    // (0,0,100,100) takes its place; other kept rectangles it covers stay in the list.
    if (std::any_of(dirtyList_.begin(), dirtyList_.end(), [&](const CMoxRect& kept) { return kept.Contains(area); }))
        return;
    const auto inside = std::find_if(dirtyList_.begin(), dirtyList_.end(),
                                     [&](const CMoxRect& kept) { return area.Contains(kept); });
    if (inside != dirtyList_.end())
        *inside = area;
    else
        dirtyList_.push_back(area);
}

void CMoxWindow::FlushDirtyRects()
{
    if (listMode_) {
        // Redrawing now records nothing, and the list keeps its room for the next tick.
        for (const CMoxRect& area : dirtyList_)
            Redraw(&area, true);
        dirtyList_.clear();
        return;
    }
    // Taken and cleared first, and nothing is drawn when its width or height is zero or less.
    const CMoxRect area = dirty_;
    dirty_ = {};
    if (area.Width() > 0 && area.Height() > 0)
        Redraw(&area, true);
}

CMoxRect CMoxWindow::GetClientRect() const { return native_ ? native_->GetClientRect() : CMoxRect{}; }

bool CMoxWindow::SetClientSize(int width, int height)
{
    if (!native_ || !native_->Resize(width, height))
        return false;
    OnSize(width, height);
    return true;
}

bool CMoxWindow::CreateRootLayer()
{
    if (rootLayer_)
        return false;
    // The root spans the whole client area. When its create fails, RemoveLayer takes it out of the
    // stack if it is there, so no pointer to it stays once the unique pointer destroys it.
    auto root = std::make_unique<CMoxWindowLayer>();
    const CMoxRect client = GetClientRect();
    if (!root->create(0, 0, client.Width(), client.Height(), this)) {
        RemoveLayer(root.get(), false);
        return false;
    }
    rootLayer_ = std::move(root);
    return true;
}

void CMoxWindow::DestroyLayers()
{
    // Child layers are detached before the root closes, and none of this redraws.
    RemoveAllLayers(false);
    if (rootLayer_) {
        rootLayer_->Close();
        rootLayer_.reset();
    }
}

void CMoxWindow::PaintRect(CMoxDrawContext& context, const CMoxRect& rect)
{
    CMoxRect area = rect;
    // Only the left and top edges are clamped to 0; the right and bottom edges pass as they are.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    if (rootLayer_ && !area.IsEmpty())
        DrawRootBitmap(context, area);
}

void CMoxWindow::DrawRootBitmap(CMoxDrawContext& context, const CMoxRect& rect)
{
    if (rootLayer_ && rootLayer_->GetOffscreen() != nullptr)
        context.DrawBitmap(rect, rootLayer_->GetOffscreen()->GetBitmap(), rect.left, rect.top);
}

void CMoxWindow::OnSize(int width, int height)
{
    // A full redraw follows only when the root's SetSize answers true.
    if (rootLayer_ && rootLayer_->SetSize(width, height, false))
        RedrawAll(true);
}

bool CMoxWindow::AddLayer(CMoxWindowLayer* layer, bool redraw)
{
    // Refuses null or a layer already in the stack, and a failed allocation returns false with the
    // stack unchanged. New layers go on the end, the top, which routing reaches first.
    if (layer == nullptr || std::find(layers_.begin(), layers_.end(), layer) != layers_.end())
        return false;
    try {
        layers_.push_back(layer);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The back pointer is set only after the push succeeded.
    layer->window_ = this;
    if (redraw)
        RedrawAll(true);
    return true;
}

bool CMoxWindow::RemoveLayer(CMoxWindowLayer* layer, bool redraw)
{
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found == layers_.end())
        return false;
    layers_.erase(found);
    // An emptied stack gives back its memory.
    if (layers_.empty())
        layers_.shrink_to_fit();
    // OnDetach runs once the layer has left the stack, so composites and routing no longer reach
    // it.
    layer->OnDetach();
    if (redraw)
        RedrawAll(true);
    return true;
}

void CMoxWindow::RemoveAllLayers(bool redraw)
{
    // Removes from the top down, each removal without its own redraw, so at most one RedrawAll
    // follows.
    while (!layers_.empty())
        RemoveLayer(layers_.back(), false);
    if (redraw)
        RedrawAll(true);
}

bool CMoxWindow::SetLayerOrder(CMoxWindowLayer* layer, int order, bool redraw)
{
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found == layers_.end()) {
        MoxLogMessage("CMoxWindow::SetLayerOrder() - Layer is not found.");
        return false;
    }
    // Order 0 moves the layer to the end, the top, and 1 moves it to the front, the bottom; the
    // others keep their order, and any other value only redraws. For example, with stack A B C,
    // moving B with 0 gives A C B and with 1 gives B A C.
    if (order == 0)
        std::rotate(found, found + 1, layers_.end());
    else if (order == 1)
        std::rotate(layers_.begin(), found, found + 1);
    if (redraw)
        RedrawAll(true);
    return true;
}

void CMoxWindow::Redraw(const CMoxRect* rect, bool now)
{
    // Does nothing without a root offscreen; when now is false, the area is only queued for
    // FlushDirtyRects.
    if (!rootLayer_ || rootLayer_->GetOffscreen() == nullptr)
        return;
    const CMoxRect area = rect != nullptr ? *rect : GetClientRect();
    if (!now) {
        AddDirtyRect(&area);
        return;
    }
    CMoxRect clipped = area;
    clipped.left = std::max(clipped.left, 0);
    clipped.top = std::max(clipped.top, 0);
    CMoxOffscreenContext& composite = *rootLayer_->GetOffscreen();
    // The area is cleared in the composite, then each visible layer with an offscreen is drawn in
    // from bottom to top, starting at the point of the layer that lies under the area's corner.
    // For example, an area at left 30 over a layer at left 10 reads the layer from x 20.
    composite.ClearRect(clipped);
    for (CMoxWindowLayer* layer : layers_) {
        if (!layer->IsVisible() || layer->GetOffscreen() == nullptr)
            continue;
        const CMoxRect& place = layer->GetRect();
        layer->GetOffscreen()->DrawTo(composite, clipped.left, clipped.top, clipped.Width(), clipped.Height(),
                                      clipped.left - place.left, clipped.top - place.top);
    }
    // The native window is invalidated only after the composite is complete, so the expose paints
    // the new pixels.
    InvalidateRect(&area);
}

bool CMoxWindow::SetKeyFocus(CMoxKeyFocusListener* listener, bool takeKeyboard)
{
    return keyFocus_.SetFocus(listener, takeKeyboard);
}

void CMoxWindow::ReleaseKeyFocus(CMoxKeyFocusListener* listener) { keyFocus_.ReleaseFocus(listener); }

CMoxPoint CMoxWindow::ScreenToClient(CMoxPoint point) const { return native_ ? native_->ScreenToClient(point) : point; }

CMoxPoint CMoxWindow::ClientToScreen(CMoxPoint point) const { return native_ ? native_->ClientToScreen(point) : point; }

bool CMoxWindow::OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    // A copy: a handler may change the stack.
    const std::vector<CMoxWindowLayer*> stack = layers_;
    // Walks from the top layer down, and the first visible layer that contains the point and whose
    // controls handle the event ends the walk. Its controls get layer coordinates; for example,
    // point (50,40) over a layer at (10,10) arrives as (40,30).
    for (auto layer = stack.rbegin(); layer != stack.rend(); ++layer) {
        const CMoxRect& place = (*layer)->GetRect();
        if ((*layer)->IsVisible() && place.Contains(args.x, args.y) &&
            (*layer)->DispatchToControls(mouse, args.At(args.x - place.left, args.y - place.top)))
            return true;
    }
    return false;
}

bool CMoxWindow::OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    // Routed events come in screen coordinates; they are turned back into client ones before the
    // layers see them.
    const CMoxPoint client = ScreenToClient({args.x, args.y});
    return OnMouseEvent(mouse, args.At(client.x, client.y));
}

void CMoxWindow::OnNativeEvent(const MoxNativeEvent& event)
{
    switch (event.kind) {
    case MoxEventKind::ButtonDown:
    case MoxEventKind::ButtonDoubleClick:
    case MoxEventKind::ButtonUp:
    case MoxEventKind::Motion:
    case MoxEventKind::Wheel:
        RouteMouse(event);
        break;
    case MoxEventKind::KeyDown:
    case MoxEventKind::KeyUp:
    case MoxEventKind::Char:
        RouteKey(event);
        break;
    case MoxEventKind::FocusIn:
        keyFocus_.OnSetFocus();
        break;
    case MoxEventKind::FocusOut:
        keyFocus_.OnKillFocus();
        break;
    case MoxEventKind::Expose:
        // Paints from the composite only; no layer draws again here.
        if (native_ && !event.area.IsEmpty()) {
            CMoxDrawContext context(*native_);
            PaintRect(context, event.area);
        }
        break;
    case MoxEventKind::Size:
        OnSize(event.area.Width(), event.area.Height());
        break;
    case MoxEventKind::CaptureLost:
        if (CMoxMouse* mouse = CMoxMouse::Get())
            mouse->NotifyCaptureLost();
        break;
    }
}

bool CMoxWindow::RouteMouse(const MoxNativeEvent& event)
{
    const MoxMouseEvent kind = mouseEvent(event);
    CMoxMouse* mouse = CMoxMouse::Get();
    // Without a router the event is dropped, and most kinds show a message box first.
    if (mouse == nullptr) {
        if (complainsWithoutMouse(kind))
            MoxShowMessage("Mouse=0", "error", native_.get(), kMoxOk, kMoxNoIcon);
        return false;
    }
    const CMoxPoint screen = ClientToScreen({event.x, event.y});
    // Wheel events are not recorded, so the last window, points and modifiers stay those of the
    // last button or move event.
    if (kind != MoxMouseEvent::MouseWheel)
        mouse->Record(this, screen, {event.x, event.y}, event.modifiers);
    const MoxMouseArgs args{kind, screen.x, screen.y, event.modifiers, event.wheelDelta};
    CMoxMouseListener* holder = mouse->GetCapture();
    // A capture holder gets the event instead of this window, wherever the pointer is; without
    // one, this window routes it to its own layers.
    return (holder != nullptr ? holder : this)->OnScreenMouseEvent(mouse, args);
}

void CMoxWindow::RouteKey(const MoxNativeEvent& event)
{
    // While a focus holder exists, it takes every key and character, and the key router sees none
    // of them.
    if (keyFocus_.GetListener() != nullptr) {
        if (event.kind == MoxEventKind::KeyDown)
            keyFocus_.OnKeyDown(event);
        else if (event.kind == MoxEventKind::KeyUp)
            keyFocus_.OnKeyUp(event);
        else
            keyFocus_.OnChar(event);
        return;
    }
    CMoxKey* key = CMoxKey::Get();
    if (key == nullptr) {
        // Without a key router the key is dropped after a message box.
        MoxShowMessage("Key=0", "error", native_.get(), kMoxOk, kMoxNoIcon);
        return;
    }
    // Key-downs deliver the editing keys; characters all others. The codes of the
    // arrows and Delete are also characters ('%' '&' ''' '(' '.'), which would be
    // taken for those keys, so they do not pass as characters.
    if (event.kind == MoxEventKind::KeyDown && isRoutedKey(event.key))
        key->Char(event.key, 0);
    else if (event.kind == MoxEventKind::Char && !isRoutedKey(event.key))
        key->Char(event.key, 0);
}

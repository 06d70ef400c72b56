/*
 * Makes the window the hub of a layer stack: native events enter at onNativeEvent and fan out to
 * mouse routing, key routing, focus, painting and resizing. Every pixel change goes through
 * redraw, which either records a dirty area for flushDirtyRects or composites the visible layers
 * bottom to top into the root layer's pixels and invalidates the area; an expose then copies those
 * pixels out in paintRect. Mouse events go to the capture holder or are hit-tested through the
 * layers from the top. openWindow and closeWindow bracket the native window, key focus and root
 * layer.
 */
#include "toolkit/core/Window.h"

#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/Platform.h"

#include <algorithm>
#include <new>

namespace sorrel::toolkit {

namespace {

MouseEvent mouseEvent(const NativeEvent& event)
{
    constexpr MouseEvent kButtons[3][3] = {
        {MouseEvent::LButtonDown, MouseEvent::LButtonDblClk, MouseEvent::LButtonUp},
        {MouseEvent::MButtonDown, MouseEvent::MButtonDblClk, MouseEvent::MButtonUp},
        {MouseEvent::RButtonDown, MouseEvent::RButtonDblClk, MouseEvent::RButtonUp},
    };
    // Any button that is not left or middle uses the right-button row.
    const int button = event.button == MouseButton::Left ? 0 : event.button == MouseButton::Middle ? 1 : 2;
    switch (event.kind) {
    case EventKind::ButtonDown:
        return kButtons[button][0];
    case EventKind::ButtonDoubleClick:
        return kButtons[button][1];
    case EventKind::ButtonUp:
        return kButtons[button][2];
    case EventKind::Wheel:
        return MouseEvent::MouseWheel;
    // Motion and any other kind become MouseMove.
    default:
        return MouseEvent::MouseMove;
    }
}

bool isPress(MouseEvent event)
{
    switch (event) {
    case MouseEvent::LButtonDown:
    case MouseEvent::LButtonDblClk:
    case MouseEvent::MButtonDown:
    case MouseEvent::MButtonDblClk:
    case MouseEvent::RButtonDown:
    case MouseEvent::RButtonDblClk:
        return true;
    default:
        return false;
    }
}

// Without a mouse router these events say so; the others are dropped quietly.
bool complainsWithoutMouse(MouseEvent event)
{
    // Of the events mouseEvent yields, only middle up, middle double click and wheel stay silent.
    return event != MouseEvent::MButtonUp && event != MouseEvent::MButtonDblClk &&
           event != MouseEvent::MouseWheel;
}

// Keys the window passes to the key router as characters from their key-down.
bool isRoutedKey(std::uint32_t key)
{
    switch (key) {
    case kKeyBack:
    case kKeyReturn:
    case kKeyEscape:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
    case kKeyDelete:
        return true;
    default:
        return false;
    }
}

} // namespace

Window::Window() = default;

Window::~Window() { closeWindow(); }

bool Window::openWindow(NativeHandle parent, int width, int height, Scale scale)
{
    // An open window refuses; reopenWindow closes first.
    if (native_)
        return false;
    scale_ = scale;
    parent_ = parent;
    native_ = getPlatform().createChildWindow(parent, width, height, scale, *this);
    if (!native_)
        return false;
    // The root layer takes its size from the native client rect, so the native window must exist
    // first; on failure focus is detached and the native window dropped, leaving nothing open.
    keyFocus_.attach(native_.get());
    if (!createRootLayer()) {
        keyFocus_.attach(nullptr);
        native_.reset();
        return false;
    }
    native_->map(true);
    return true;
}

bool Window::reopenWindow(Scale scale)
{
    if (!native_)
        return false;
    // The client size and stored parent carry over; closing empties the stack, so layers added
    // earlier are not restored.
    const Rect client = getClientRect();
    closeWindow();
    if (!openWindow(parent_, client.width(), client.height(), scale))
        return false;
    redrawAll(Paint::Now);
    return true;
}

void Window::closeWindow()
{
    if (!native_)
        return;
    // Layers go while the native window still exists, then focus is released and detached and the
    // mouse router forgets this window before the native window is reset.
    destroyLayers();
    keyFocus_.releaseFocus(nullptr);
    keyFocus_.attach(nullptr);
    if (MouseRouter* mouse = MouseRouter::get())
        mouse->forgetWindow(this);
    native_.reset();
}

void Window::invalidateRect(const Rect* rect)
{
    if (native_)
        native_->invalidate(rect);
}

void Window::addDirtyRect(const Rect* rect)
{
    const Rect area = rect != nullptr ? *rect : getClientRect();
    if (!listMode_) {
        // A zero-width dirty_ counts as empty and is replaced; otherwise the union grows, so
        // (0,0,10,10) then (20,20,30,30) gives (0,0,30,30).
        dirty_ = dirty_.width() > 0 ? dirty_.unite(area) : area;
        return;
    }
    // An area inside a kept rectangle adds nothing.
    if (std::any_of(dirtyList_.begin(), dirtyList_.end(), [&](const Rect& kept) { return kept.contains(area); }))
        return;
    // An area covering kept rectangles replaces only the first of them; any others it covers stay
    // listed.
    const auto inside = std::find_if(dirtyList_.begin(), dirtyList_.end(),
                                     [&](const Rect& kept) { return area.contains(kept); });
    if (inside != dirtyList_.end())
        *inside = area;
    else
        dirtyList_.push_back(area);
}

void Window::flushDirtyRects()
{
    if (listMode_) {
        // Redrawing now records nothing, and the list keeps its room for the next tick.
        for (const Rect& area : dirtyList_)
            redraw(&area, Paint::Now);
        dirtyList_.clear();
        return;
    }
    // dirty_ is cleared before redrawing; an area with no width or height is skipped.
    const Rect area = dirty_;
    dirty_ = {};
    if (area.width() > 0 && area.height() > 0)
        redraw(&area, Paint::Now);
}

Rect Window::getClientRect() const { return native_ ? native_->getClientRect() : Rect{}; }

bool Window::setClientSize(int width, int height)
{
    if (!native_ || !native_->resize(width, height))
        return false;
    onSize(width, height);
    return true;
}

bool Window::createRootLayer()
{
    if (rootLayer_)
        return false;
    auto root = std::make_unique<Layer>();
    const Rect client = getClientRect();
    // The layer is taken out of the stack in case create put it there; removeLayer just returns
    // false when it did not.
    if (!root->create(0, 0, client.width(), client.height(), this)) {
        removeLayer(root.get(), Dirty::Leave);
        return false;
    }
    rootLayer_ = std::move(root);
    return true;
}

void Window::destroyLayers()
{
    // Other layers leave the stack, without redraws, before the root closes.
    removeAllLayers(Dirty::Leave);
    if (rootLayer_) {
        rootLayer_->close();
        rootLayer_.reset();
    }
}

void Window::paintRect(DrawContext& context, const Rect& rect)
{
    Rect area = rect;
    // Only left and top are clamped to 0; the bitmap is read at the same coordinates it lands on,
    // as the root spans the client area from (0,0).
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    if (rootLayer_ && !area.isEmpty())
        drawRootBitmap(context, area);
}

void Window::drawRootBitmap(DrawContext& context, const Rect& rect)
{
    if (rootLayer_ && rootLayer_->getOffscreen() != nullptr)
        context.drawBitmap(rect, rootLayer_->getOffscreen()->getBitmap(), rect.left, rect.top);
}

void Window::onSize(int width, int height)
{
    // The root's pixels follow the client size without marking, then the whole client is
    // recomposited at once.
    if (rootLayer_ && rootLayer_->setSize(width, height, Dirty::Leave))
        redrawAll(Paint::Now);
}

bool Window::addLayer(Layer* layer, Dirty redraw)
{
    // Null and a layer already present are refused, so each layer appears once.
    if (layer == nullptr || std::find(layers_.begin(), layers_.end(), layer) != layers_.end())
        return false;
    try {
        layers_.push_back(layer);
    } catch (const std::bad_alloc&) {
        return false;
    }
    layer->window_ = this;
    if (redraw == Dirty::Mark)
        redrawAll(Paint::Now);
    return true;
}

bool Window::removeLayer(Layer* layer, Dirty redraw)
{
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found == layers_.end())
        return false;
    layers_.erase(found);
    // An empty stack gives back its storage.
    if (layers_.empty())
        layers_.shrink_to_fit();
    // The layer hears of the detach only after it is out of the stack.
    layer->onDetach();
    if (redraw == Dirty::Mark)
        redrawAll(Paint::Now);
    return true;
}

void Window::removeAllLayers(Dirty redraw)
{
    while (!layers_.empty())
        removeLayer(layers_.back(), Dirty::Leave);
    if (redraw == Dirty::Mark)
        redrawAll(Paint::Now);
}

bool Window::setLayerOrder(Layer* layer, int order, Dirty redraw)
{
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found == layers_.end()) {
        logMessage("CMoxWindow::SetLayerOrder() - Layer is not found.");
        return false;
    }
    // The end of layers_ is the top: in [A,B,C,D], order 0 on B gives [A,C,D,B], order 1 on C
    // gives [C,A,B,D].
    if (order == 0)
        std::rotate(found, found + 1, layers_.end());
    else if (order == 1)
        std::rotate(layers_.begin(), found, found + 1);
    if (redraw == Dirty::Mark)
        redrawAll(Paint::Now);
    return true;
}

void Window::redraw(const Rect* rect, Paint now)
{
    // Without a root layer and its pixels nothing is recorded or drawn.
    if (!rootLayer_ || rootLayer_->getOffscreen() == nullptr)
        return;
    const Rect area = rect != nullptr ? *rect : getClientRect();
    if (now == Paint::Later) {
        // The recorded area is unclipped; clipping happens when it is flushed.
        addDirtyRect(&area);
        return;
    }
    Rect clipped = area;
    clipped.left = std::max(clipped.left, 0);
    clipped.top = std::max(clipped.top, 0);
    OffscreenContext& composite = *rootLayer_->getOffscreen();
    // The area is cleared and layers drawn from the bottom so upper ones cover lower ones; a layer
    // at (50,40) drawn into an area from (60,50) is read from its own (10,10).
    composite.clearRect(clipped);
    for (Layer* layer : layers_) {
        if (!layer->isVisible() || layer->getOffscreen() == nullptr)
            continue;
        const Rect& place = layer->getRect();
        layer->getOffscreen()->drawTo(composite, clipped.left, clipped.top, clipped.width(), clipped.height(),
                                      clipped.left - place.left, clipped.top - place.top);
    }
    invalidateRect(&area);
}

bool Window::setKeyFocus(KeyFocusListener* listener, bool takeKeyboard)
{
    return keyFocus_.setFocus(listener, takeKeyboard);
}

void Window::releaseKeyFocus(KeyFocusListener* listener) { keyFocus_.releaseFocus(listener); }

Point Window::screenToClient(Point point) const { return native_ ? native_->screenToClient(point) : point; }

Point Window::clientToScreen(Point point) const { return native_ ? native_->clientToScreen(point) : point; }

bool Window::onMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    // A copy: a handler may change the stack.
    const std::vector<Layer*> stack = layers_;
    // Layers are tried from the top, each with coordinates relative to its corner; the first
    // visible layer under the point that handles the event stops the search.
    for (auto layer = stack.rbegin(); layer != stack.rend(); ++layer) {
        const Rect& place = (*layer)->getRect();
        if ((*layer)->isVisible() && place.contains(args.x, args.y) &&
            (*layer)->dispatchToControls(mouse, args.at(args.x - place.left, args.y - place.top)))
            return true;
    }
    return false;
}

bool Window::onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    // The router supplies screen coordinates; hit-testing works in client ones.
    const Point client = screenToClient({args.x, args.y});
    return onMouseEvent(mouse, args.at(client.x, client.y));
}

void Window::onNativeEvent(const NativeEvent& event)
{
    switch (event.kind) {
    case EventKind::ButtonDown:
    case EventKind::ButtonDoubleClick:
    case EventKind::ButtonUp:
    case EventKind::Motion:
    case EventKind::Wheel:
        routeMouse(event);
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
    case EventKind::Char:
        routeKey(event);
        break;
    case EventKind::FocusIn:
        keyFocus_.onSetFocus();
        break;
    case EventKind::FocusOut:
        keyFocus_.onKillFocus();
        break;
    case EventKind::Expose:
        // An expose only copies the already composited root pixels.
        if (native_ && !event.area.isEmpty()) {
            DrawContext context(*native_);
            paintRect(context, event.area);
        }
        break;
    case EventKind::Size:
        // The event's area carries the new client size.
        onSize(event.area.width(), event.area.height());
        break;
    case EventKind::CaptureLost:
        if (MouseRouter* mouse = MouseRouter::get())
            mouse->notifyCaptureLost();
        break;
    case EventKind::Leave:
        if (MouseRouter* mouse = MouseRouter::get())
            mouse->leaveWindow(this);
        break;
    case EventKind::Tick:
        break; // a hosted window's business: a plain window has no timed work
    }
}

bool Window::routeMouse(const NativeEvent& event)
{
    const MouseEvent kind = mouseEvent(event);
    MouseRouter* mouse = MouseRouter::get();
    if (mouse == nullptr) {
        if (complainsWithoutMouse(kind))
            showMessage("Mouse=0", "error", native_.get(), kOk, kNoIcon);
        return false;
    }
    // Listeners get screen coordinates; the router also records the client point, except for wheel
    // events, which leave the recorded position as it was.
    const Point screen = clientToScreen({event.x, event.y});
    if (kind != MouseEvent::MouseWheel)
        mouse->record(this, screen, {event.x, event.y}, event.modifiers);
    const MouseArgs args{kind, screen.x, screen.y, event.modifiers, event.wheelDelta};
    MouseListener* holder = mouse->getCapture();
    // Only a press with no capture holder can end an edit.
    if (holder == nullptr && isPress(kind))
        endEditOutside(screen);
    // A capture holder takes every event; otherwise the window hit-tests its layers.
    return (holder != nullptr ? holder : this)->onScreenMouseEvent(mouse, args);
}

// As in any text field, a press elsewhere ends the edit with the text kept, and the
// keyboard goes back to the host.
void Window::endEditOutside(Point screen)
{
    if (keyFocus_.isEditing() && !keyFocus_.getListener()->containsScreenPoint(screen.x, screen.y))
        keyFocus_.releaseFocus(nullptr);
}

void Window::routeKey(const NativeEvent& event)
{
    // While a listener holds key focus it gets every key event and the key router none.
    if (keyFocus_.getListener() != nullptr) {
        if (event.kind == EventKind::KeyDown)
            keyFocus_.onKeyDown(event);
        else if (event.kind == EventKind::KeyUp)
            keyFocus_.onKeyUp(event);
        else
            keyFocus_.onChar(event);
        return;
    }
    KeyRouter* key = KeyRouter::get();
    if (key == nullptr) {
        showMessage("Key=0", "error", native_.get(), kOk, kNoIcon);
        return;
    }
    // Key-downs deliver the editing keys; characters all others. The codes of the
    // arrows and Delete are also characters ('%' '&' ''' '(' '.'), which would be
    // taken for those keys, so they do not pass as characters.
    if (event.kind == EventKind::KeyDown && isRoutedKey(event.key))
        key->character(event.key, 0);
    else if (event.kind == EventKind::Char && !isRoutedKey(event.key))
        key->character(event.key, 0);
}

} // namespace sorrel::toolkit

/*
 * Opens a top-level X window of the editor's size, hands its id to the plug-in through effEditOpen
 * and then drives it. idle() sends effEditIdle, applies any size request requestedSize finds from
 * the recorded call count onward, and drains pending X events. The destructor closes the editor
 * before destroying the window and the display connection.
 */
#include "host/EditorHost.h"

#include "host/EditorSizing.h"
#include "host/HostError.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

#include <X11/Xutil.h>


namespace sorrel::host {

EditorHost::EditorHost(VstPlugin& plugin) : plugin_(plugin)
{
    const EditorSize size = editorSize(plugin);
    width_ = size.width;
    height_ = size.height;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        throw HostError("cannot open the X display (is DISPLAY set?)");
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), 0, 0, BlackPixel(display_, screen));
    XStoreName(display_, window_, "Sorrel editor");
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    // Syncing makes sure the server has created and mapped the window before its id goes to the
    // plug-in.
    XSync(display_, False);
    // The count of host calls logged before opening, handed to requestedSize in idle().
    seenCalls_ = plugin_.host().calls().size();
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window_)) == 0) {
        // A throwing constructor runs no destructor, so the window and connection are freed here.
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
        throw HostError("effEditOpen failed");
    }
    open_ = true;
}

EditorHost::~EditorHost()
{
    close();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void EditorHost::close()
{
    if (!open_)
        return;
    // Cleared before dispatching, so a repeated close sends no second effEditClose.
    open_ = false;
    plugin_.dispatch(effEditClose);
}

void EditorHost::idle()
{
    if (open_)
        plugin_.dispatch(effEditIdle);
    if (const std::optional<EditorSize> size = requestedSize(plugin_, seenCalls_)) {
        width_ = size->width;
        height_ = size->height;
        XResizeWindow(display_, window_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    }
    // Drains every queued event, such as the structure notifications selected above, so none pile
    // up.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

void EditorHost::runFor(int milliseconds) { idleFor(milliseconds, kIdleHz, [this] { idle(); }); }

std::pair<int, int> EditorHost::screenOrigin() const
{
    int x = 0;
    int y = 0;
    Window ignored = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &ignored);
    return {x, y};
}

Window EditorHost::child() const
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // XQueryTree lists children bottom-most first, so the last one is the topmost.
    if (XQueryTree(display_, window_, &root, &parent, &children, &count) && count > 0)
        found = children[count - 1];
    if (children != nullptr)
        XFree(children);
    return found;
}

bool EditorHost::screenshot(const std::string& path) const
{
    // Syncing first sends any outstanding drawing requests before the image is read.
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    toolkit::Bitmap bitmap;
    bool ok = bitmap.create(width_, height_);
    for (int y = 0; ok && y < height_; ++y) {
        std::uint32_t* row = bitmap.row(y);
        for (int x = 0; x < width_; ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return ok && toolkit::PngWriter::writeFile(path.c_str(), bitmap);
}

} // namespace sorrel::host

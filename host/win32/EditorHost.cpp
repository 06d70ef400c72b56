/*
 * Shows a plug-in's editor in a top-level Win32 window. The constructor sizes the window from
 * editorSize, shows it, drains the message queue and then passes the window handle to effEditOpen.
 * idle sends effEditIdle and resizes the client area when requestedSize finds a size request among
 * the host calls after seenCalls_. It then drains messages again. screenshot copies the window's
 * pixels into a DIB section and writes them out as a PNG.
 */
#include "host/win32/EditorHost.h"

#include "host/EditorSizing.h"
#include "host/HostError.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

#include <cstring>

namespace sorrel::host {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr const wchar_t* kClassName = L"SorrelEditorHost";

ATOM registerClass()
{
    // The class is registered once per process on first use; a failed registration leaves 0 for
    // every later call too.
    static const ATOM atom = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = kClassName;
        return RegisterClassW(&description);
    }();
    return atom;
}

// Handles every message already queued for this thread without waiting, and returns once the queue
// is empty.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

EditorHost::EditorHost(VstPlugin& plugin) : plugin_(plugin)
{
    const EditorSize size = editorSize(plugin);
    width_ = size.width;
    height_ = size.height;
    if (registerClass() == 0)
        throw HostError("cannot register the editor window's class");
    window_ = CreateWindowExW(0, kClassName, L"Sorrel editor", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, width_, height_,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        throw HostError("cannot create the editor's window");
    // The size given to CreateWindowExW includes the frame, so the client area is set again to the
    // editor's exact size.
    setClientSize(width_, height_);
    ShowWindow(window_, SW_SHOWNORMAL);
    // The creation and show messages are handled before the plug-in gets the window in
    // effEditOpen.
    pumpMessages();
    if (!reopen()) {
        // The window is destroyed here because the destructor does not run when the constructor
        // throws.
        DestroyWindow(window_);
        throw HostError("effEditOpen failed");
    }
}

EditorHost::~EditorHost()
{
    close();
    DestroyWindow(window_);
    pumpMessages();
}

bool EditorHost::reopen()
{
    // Only host calls recorded from this point on are searched for size requests.
    seenCalls_ = plugin_.host().calls().size();
    open_ = plugin_.dispatch(effEditOpen, 0, 0, window_) != 0;
    return open_;
}

void EditorHost::close()
{
    // A second close, or a close after a refused open, sends nothing.
    if (!open_)
        return;
    // open_ is cleared before dispatching, so if the dispatch throws, the destructor does not try
    // again.
    open_ = false;
    plugin_.dispatch(effEditClose);
    pumpMessages();
}

void EditorHost::setClientSize(int width, int height)
{
    RECT frame{0, 0, width, height};
    // AdjustWindowRect grows the rectangle by the caption and borders of kStyle, with no menu, so
    // SetWindowPos gets the outer size for a client area of width by height.
    AdjustWindowRect(&frame, kStyle, FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void EditorHost::idle()
{
    if (open_)
        plugin_.dispatch(effEditIdle);
    if (const std::optional<EditorSize> size = requestedSize(plugin_, seenCalls_)) {
        width_ = size->width;
        height_ = size->height;
        setClientSize(width_, height_);
    }
    pumpMessages();
}

void EditorHost::runFor(int milliseconds) { idleFor(milliseconds, kIdleHz, [this] { idle(); }); }

std::pair<int, int> EditorHost::screenOrigin() const
{
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    return {origin.x, origin.y};
}

bool EditorHost::screenshot(const std::string& path) const
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height requests a top-down DIB, so row y of pixels is row y of the window.
    info.bmiHeader.biHeight = -height_; // rows top to bottom, as the bitmap's
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC window = GetDC(window_);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP section = CreateDIBSection(window, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bool read = false;
    if (memory != nullptr && section != nullptr) {
        HGDIOBJ before = SelectObject(memory, section);
        read = BitBlt(memory, 0, 0, width_, height_, window, 0, 0, SRCCOPY) != FALSE;
        // Finishes any batched GDI work before the pixels are read through the section's memory.
        GdiFlush();
        SelectObject(memory, before);
    }
    toolkit::Bitmap bitmap;
    bool ok = read && bitmap.create(width_, height_);
    for (int y = 0; ok && y < height_; ++y) {
        const auto* source = static_cast<const std::uint32_t*>(pixels) + static_cast<std::size_t>(y) * width_;
        std::uint32_t* row = bitmap.row(y);
        for (int x = 0; x < width_; ++x)
            row[x] = 0xFF000000u | (source[x] & 0xFFFFFFu);
    }
    // Cleanup runs on every path, after the pixels have been copied into bitmap.
    if (section != nullptr)
        DeleteObject(section);
    if (memory != nullptr)
        DeleteDC(memory);
    ReleaseDC(window_, window);
    return ok && toolkit::PngWriter::writeFile(path.c_str(), bitmap);
}

} // namespace sorrel::host

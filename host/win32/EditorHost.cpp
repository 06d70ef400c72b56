#include "host/win32/EditorHost.h"

#include "host/HostError.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngWriter.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace sorrel::host {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr const wchar_t* kClassName = L"SorrelEditorHost";

ATOM registerClass()
{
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
    if ((plugin.effect().flags & effFlagsHasEditor) == 0)
        throw HostError("the plug-in has no editor");
    ERect* rect = nullptr;
    if (plugin.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        throw HostError("effEditGetRect gave no size");
    width_ = rect->right - rect->left;
    height_ = rect->bottom - rect->top;
    if (width_ <= 0 || height_ <= 0)
        throw HostError("effEditGetRect gave an empty size");
    if (registerClass() == 0)
        throw HostError("cannot register the editor window's class");
    window_ = CreateWindowExW(0, kClassName, L"Sorrel editor", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, width_, height_,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        throw HostError("cannot create the editor's window");
    setClientSize(width_, height_);
    ShowWindow(window_, SW_SHOWNORMAL);
    pumpMessages();
    if (!reopen()) {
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
    seenCalls_ = plugin_.host().calls().size();
    open_ = plugin_.dispatch(effEditOpen, 0, 0, window_) != 0;
    return open_;
}

void EditorHost::close()
{
    if (!open_)
        return;
    open_ = false;
    plugin_.dispatch(effEditClose);
    pumpMessages();
}

void EditorHost::setClientSize(int width, int height)
{
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, kStyle, FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void EditorHost::idle()
{
    if (open_)
        plugin_.dispatch(effEditIdle);
    const std::vector<HostCall> calls = plugin_.host().calls();
    for (std::size_t i = seenCalls_; i < calls.size(); ++i) {
        if (calls[i].opcode == audioMasterSizeWindow && calls[i].index > 0 && calls[i].value > 0) {
            width_ = calls[i].index;
            height_ = static_cast<int>(calls[i].value);
            setClientSize(width_, height_);
        }
    }
    seenCalls_ = calls.size();
    pumpMessages();
}

void EditorHost::runFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kIdleHz));
    }
}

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
    if (section != nullptr)
        DeleteObject(section);
    if (memory != nullptr)
        DeleteDC(memory);
    ReleaseDC(window_, window);
    return ok && toolkit::PngWriter::writeFile(path.c_str(), bitmap);
}

} // namespace sorrel::host

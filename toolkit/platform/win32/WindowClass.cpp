/*
 * Registers the editor's window class lazily, on the first call to editor(), and unregisters it
 * when that single static instance is destroyed.
 */
#include "toolkit/platform/win32/WindowClass.h"

#include <cstdint>
#include <cwchar>

namespace sorrel::toolkit::win32 {

const WindowClass& WindowClass::editor(WNDPROC procedure)
{
    // Only the first call's procedure is used; later calls return the same class whatever they
    // pass.
    static const WindowClass windowClass(procedure);
    return windowClass;
}

WindowClass::WindowClass(WNDPROC procedure)
{
    // The module that holds this code, not the host's executable.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(procedure), &module_);
    wchar_t name[64];
    // The low 32 bits of this object's address make the name: an address ending in 12345678 gives
    // MoxVstEditorClass_12345678.
    std::swprintf(name, 64, L"MoxVstEditorClass_%08x",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFFFFu));
    name_ = name;
    WNDCLASSW description{};
    description.style = CS_DBLCLKS;
    description.lpfnWndProc = procedure;
    description.hInstance = module_;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = name_.c_str();
    atom_ = RegisterClassW(&description);
}

WindowClass::~WindowClass()
{
    if (atom_ != 0)
        UnregisterClassW(name_.c_str(), module_);
}

} // namespace sorrel::toolkit::win32

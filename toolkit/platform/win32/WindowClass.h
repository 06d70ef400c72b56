// The window class of the editor's child windows, registered once per loaded copy of
// the module: its name carries an address of that copy ("MoxVstEditorClass_%08x"), so
// that two copies of the plug-in in one host do not take each other's class. Double
// clicks are on (CS_DBLCLKS); the class goes when the module unloads.
#pragma once

#include <string>

#include <windows.h>

namespace sorrel::toolkit::win32 {

class WindowClass {
public:
    static const WindowClass& editor(WNDPROC procedure);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    bool isRegistered() const { return atom_ != 0; }
    const wchar_t* name() const { return name_.c_str(); }
    HINSTANCE module() const { return module_; }

private:
    explicit WindowClass(WNDPROC procedure);

    std::wstring name_;
    HINSTANCE module_ = nullptr;
    ATOM atom_ = 0;
};

} // namespace sorrel::toolkit::win32

#include "plugin/vst/EditorWindow.h"

namespace sorrel::plugin {

// The window base is built first, so the shell binds to a whole window.
EditorWindow::EditorWindow() : EditorShell(static_cast<toolkit::HostedWindow&>(*this)) {}

} // namespace sorrel::plugin

#include "plugin/vst2/EditorWindow.h"

namespace sorrel::vst2 {

// The window base is built first, so the shell binds to a whole window.
EditorWindow::EditorWindow() : EditorShell(static_cast<toolkit::HostedWindow&>(*this)) {}

} // namespace sorrel::vst2

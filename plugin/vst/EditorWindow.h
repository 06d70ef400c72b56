// A hosted window that is itself the host's editor, for a module whose editor
// knows the VST interface: its shell is bound to the window it is part of.
#pragma once

#include "plugin/vst/EditorShell.h"
#include "toolkit/core/HostedWindow.h"

namespace sorrel::plugin {

class EditorWindow : public toolkit::HostedWindow, public EditorShell {
public:
    EditorWindow();
};

} // namespace sorrel::plugin

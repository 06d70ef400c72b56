// A hosted window that is itself the host's editor, for a module whose editor
// knows the VST interface: its shell is bound to the window it is part of.
#pragma once

#include "plugin/vst2/EditorShell.h"
#include "toolkit/core/HostedWindow.h"

namespace sorrel::vst2 {

class EditorWindow : public toolkit::HostedWindow, public EditorShell {
public:
    EditorWindow();
};

} // namespace sorrel::vst2

// How an adapter gets the instrument's editor without the plug-in core knowing it.
#pragma once

#include <memory>

namespace sorrel::toolkit { class HostedWindow; }

namespace sorrel::plugin {

class EditorPort;

// Makes an editor over the port; null when it cannot be made.
using EditorFactory = std::unique_ptr<toolkit::HostedWindow> (*)(EditorPort& port);

// This instrument's editor, defined by the editor library: only an adapter's entry
// point names it, so that builds without the editor (tools, tests) link without it.
std::unique_ptr<toolkit::HostedWindow> createEditor(EditorPort& port);

} // namespace sorrel::plugin

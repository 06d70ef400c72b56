// What every editor host of ours asks of a plug-in's editor, whatever its window system:
// the size to open at, the sizes the editor asked for since, and idling at a steady rate.
#pragma once

#include "host/VstPlugin.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace sorrel::host {

struct EditorSize {
    int width = 0;
    int height = 0;
};

// effEditGetRect's size. Throws HostError when the plug-in has no editor or no usable size.
EditorSize editorSize(VstPlugin& plugin);

// The last audioMasterSizeWindow request among the host calls from seenCalls on, which
// then moves past them; nothing when there was none.
std::optional<EditorSize> requestedSize(VstPlugin& plugin, std::size_t& seenCalls);

// Calls idle `hz` times a second for the time given.
void idleFor(int milliseconds, int hz, const std::function<void()>& idle);

} // namespace sorrel::host

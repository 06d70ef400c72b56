/*
 * Reads the size an editor opens at, picks up the resize requests the plug-in made since a
 * caller's last look, and paces an idle callback. requestedSize keeps a cursor into the host's
 * call record, so each call sees only the calls recorded after the previous one; the caller keeps
 * that counter between calls.
 */
#include "host/EditorSizing.h"

#include "host/HostError.h"

#include <chrono>
#include <thread>
#include <vector>

namespace sorrel::host {

EditorSize editorSize(VstPlugin& plugin)
{
    if ((plugin.effect().flags & effFlagsHasEditor) == 0)
        throw HostError("the plug-in has no editor");
    ERect* rect = nullptr;
    // A zero answer and a null rectangle both count as no size, and the rectangle is read only
    // once both checks pass.
    if (plugin.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        throw HostError("effEditGetRect gave no size");
    const EditorSize size{rect->right - rect->left, rect->bottom - rect->top};
    if (size.width <= 0 || size.height <= 0)
        throw HostError("effEditGetRect gave an empty size");
    return size;
}

std::optional<EditorSize> requestedSize(VstPlugin& plugin, std::size_t& seenCalls)
{
    const std::vector<HostCall> calls = plugin.host().calls();
    std::optional<EditorSize> requested;
    // Later requests overwrite earlier ones, so requests for 400x300 and then 640x480 give
    // 640x480; requests with a width or height of zero or below are skipped.
    for (std::size_t i = seenCalls; i < calls.size(); ++i) {
        if (calls[i].opcode == audioMasterSizeWindow && calls[i].index > 0 && calls[i].value > 0)
            requested = EditorSize{calls[i].index, static_cast<int>(calls[i].value)};
    }
    seenCalls = calls.size();
    return requested;
}

void idleFor(int milliseconds, int hz, const std::function<void()>& idle)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        idle();
        // hz must be above zero, and the pause is rounded down to whole milliseconds, so 60 Hz
        // sleeps 16 ms and idles slightly faster than asked.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / hz));
    }
}

} // namespace sorrel::host

// What every editor instance of the process shares: the instance count, the lock
// under which only one editor at a time does its idle work, and the images of the
// image table. The first instance to acquire loads the images at scale 1 (a
// window at a larger scale loads that set when it first asks); the last release frees all.
#pragma once

#include "toolkit/graphics/Bitmap.h"

#include <memory>
#include <span>
#include <vector>

namespace sorrel::system { class Semaphore; }

namespace sorrel::editor {

class SharedEditorState {
public:
    // False when an image of the table could not be loaded; the editor goes on
    // without it (a control with a missing image draws nothing).
    static bool acquire(std::span<const char* const> names);
    static void release();

    // The image at index and scale; null when it is missing or nothing is acquired.
    static const sorrel::toolkit::Bitmap* imageAt(int index, sorrel::toolkit::Scale scale);
    static sorrel::system::Semaphore& idleLock();
    static int instanceCount();
};

} // namespace sorrel::editor

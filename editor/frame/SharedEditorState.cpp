#include "editor/frame/SharedEditorState.h"

#include "toolkit/platform/Log.h"
#include "system/Semaphore.h"

#include <array>
#include <mutex>

namespace sorrel::editor {

namespace {

struct Shared {
    std::vector<const char*> names;
    // One set per scale, in the order of Scale::index.
    std::array<std::vector<std::unique_ptr<sorrel::toolkit::Bitmap>>, sorrel::toolkit::Scale::kCount> images;
};

std::mutex sharedMutex;
int instances = 0;
std::unique_ptr<Shared> shared;

// Loads every image of the table at a scale; false when any one fails.
bool loadSet(Shared& state, sorrel::toolkit::Scale scale)
{
    auto& set = state.images[static_cast<std::size_t>(scale.index())];
    set.clear();
    bool complete = true;
    for (const char* name : state.names) {
        auto image = std::make_unique<sorrel::toolkit::Bitmap>(scale);
        if (!image->loadPNG(name)) {
            sorrel::toolkit::logMessage("CM4417VstEditor::Init() - Failed to load the image %s.", name);
            image.reset();
            complete = false;
        }
        set.push_back(std::move(image));
    }
    return complete;
}

} // namespace

bool SharedEditorState::acquire(std::span<const char* const> names)
{
    std::lock_guard<std::mutex> guard(sharedMutex);
    if (instances++ > 0)
        return true;
    shared = std::make_unique<Shared>();
    shared->names.assign(names.begin(), names.end());
    return loadSet(*shared, sorrel::toolkit::Scale(1));
}

void SharedEditorState::release()
{
    std::lock_guard<std::mutex> guard(sharedMutex);
    if (instances > 0 && --instances == 0)
        shared.reset();
}

const sorrel::toolkit::Bitmap* SharedEditorState::imageAt(int index, sorrel::toolkit::Scale scale)
{
    std::lock_guard<std::mutex> guard(sharedMutex);
    if (!shared || index < 0 || index >= static_cast<int>(shared->names.size()))
        return nullptr;
    auto& set = shared->images[static_cast<std::size_t>(scale.index())];
    if (set.empty())
        loadSet(*shared, scale);
    return set[static_cast<std::size_t>(index)].get();
}

sorrel::system::Semaphore& SharedEditorState::idleLock()
{
    // Lives as long as the process: an editor may still be leaving its idle work
    // while the last instance goes.
    static sorrel::system::Semaphore lock{1};
    return lock;
}

int SharedEditorState::instanceCount()
{
    std::lock_guard<std::mutex> guard(sharedMutex);
    return instances;
}

} // namespace sorrel::editor

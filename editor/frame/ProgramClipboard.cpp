#include "editor/frame/ProgramClipboard.h"

#include "editor/frame/Frame.h"
#include "toolkit/platform/Clipboard.h"

#include <cstdint>
#include <vector>

namespace sorrel::editor {

void ProgramClipboard::registerFormat(const char* name) { format_ = sorrel::toolkit::Clipboard::registerFormat(name); }

bool ProgramClipboard::canPaste()
{
    sorrel::toolkit::Clipboard clipboard;
    const bool pasteable = format_ != 0 && clipboard.open(frame_.getNativeWindow()) &&
                           clipboard.isFormatAvailable(format_);
    clipboard.close();
    return pasteable;
}

bool ProgramClipboard::copyProgram()
{
    std::vector<std::uint8_t> chunk;
    frame_.withPlugin([&chunk](plugin::VstFramework& plugin) {
        void* data = nullptr;
        const VstInt32 size = plugin.buildChunk(&data, true);
        if (data != nullptr && size > 0)
            chunk.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        return 0;
    });
    sorrel::toolkit::Clipboard clipboard;
    if (chunk.empty() || format_ == 0 || !clipboard.open(frame_.getNativeWindow()))
        return false;
    const bool copied = clipboard.empty() && clipboard.setData(format_, chunk.data(), chunk.size());
    clipboard.close();
    return copied;
}

bool ProgramClipboard::pasteProgram()
{
    const VstInt32 size = frame_.withPlugin([](plugin::VstFramework& plugin) { return plugin.getChunkSize(true); });
    sorrel::toolkit::Clipboard clipboard;
    if (size <= 0 || format_ == 0 || !clipboard.open(frame_.getNativeWindow()))
        return false;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(size));
    const bool read = clipboard.getData(format_, chunk.data(), chunk.size());
    clipboard.close();
    // The plug-in checks the record and refuses what is not one of its programs.
    plugin::VstFramework* plugin = frame_.getPlugin();
    if (!read || plugin->setChunk(chunk.data(), size, true) == 0)
        return false;
    plugin->updateDisplay();
    return true;
}

} // namespace sorrel::editor

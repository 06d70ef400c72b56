/*
 * Moves the plug-in's program chunk between the port and the toolkit clipboard under one
 * registered format. Each call opens the clipboard on the frame's native window and closes it
 * before returning. While the format is 0 every operation returns false, so registerFormat must
 * come first.
 */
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
    const std::vector<std::uint8_t> chunk = frame_.port().programChunk();
    sorrel::toolkit::Clipboard clipboard;
    if (chunk.empty() || format_ == 0 || !clipboard.open(frame_.getNativeWindow()))
        return false;
    // Data is set only after the clipboard empties; if emptying fails nothing is written.
    const bool copied = clipboard.empty() && clipboard.setData(format_, chunk.data(), chunk.size());
    clipboard.close();
    return copied;
}

bool ProgramClipboard::pasteProgram()
{
    const int size = frame_.port().programChunkSize();
    sorrel::toolkit::Clipboard clipboard;
    if (size <= 0 || format_ == 0 || !clipboard.open(frame_.getNativeWindow()))
        return false;
    // The buffer takes the size the port reports for a chunk, not the size of the clipboard entry.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(size));
    const bool read = clipboard.getData(format_, chunk.data(), chunk.size());
    clipboard.close();
    // The plug-in checks the record and refuses what is not one of its programs.
    if (!read || !frame_.port().setProgramChunk(chunk))
        return false;
    frame_.port().updateHostDisplay();
    return true;
}

} // namespace sorrel::editor

#include "editor/frame/InstrumentFrame.h"
#include "plugin/instrument/EditorFactory.h"

#include <new>

namespace sorrel::plugin {

std::unique_ptr<toolkit::HostedWindow> createEditor(EditorPort& port)
{
    std::unique_ptr<editor::InstrumentFrame> frame(new (std::nothrow) editor::InstrumentFrame(port));
    // A missing picture leaves the editor usable.
    if (frame != nullptr)
        frame->init();
    return frame;
}

} // namespace sorrel::plugin

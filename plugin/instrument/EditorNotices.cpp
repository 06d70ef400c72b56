/*
 * Delivers queued notices to the listener in order, then asks for an immediate full redraw when
 * any were lost.
 */
#include "plugin/instrument/EditorNotices.h"

#include "plugin/instrument/InstrumentListener.h"

namespace sorrel::plugin {

void EditorNotices::drain(InstrumentListener& listener)
{
    const bool lost = queue_.drain([&listener](const EditorNotice& notice) { deliver(notice, listener); });
    if (lost)
        listener.onRefreshAll(Redraw::Now);
}

} // namespace sorrel::plugin

// The notices on their way from the instrument to its editor.
#pragma once

#include "plugin/framework/MessageQueue.h"
#include "plugin/instrument/EditorNotice.h"

namespace sorrel::plugin {

class InstrumentListener;

class EditorNotices {
public:
    // Queued for the editor's next tick; never waits, so the audio thread may call
    // it. Callers hold the instance lock, which makes them the queue's one producer.
    void notify(const EditorNotice& notice) { queue_.push(notice); }

    // The editor's UI tick: every notice since the last tick, in order. When notices
    // were lost to a full queue, a full refresh follows them. Only the editor's
    // thread may call it.
    void drain(InstrumentListener& listener);

private:
    // The capacity decides when notices are lost: a program send alone makes about a hundred.
    MessageQueue<EditorNotice, 1024> queue_;
};

} // namespace sorrel::plugin

/*
 * Turns each queued EditorNotice back into a call on InstrumentListener. A visitor with one
 * overload per variant alternative unpacks the notice's fields as the call's arguments. std::visit
 * requires every alternative to be handled, so a notice type added without an overload fails to
 * compile. ProgramNameChanged::of builds the fixed-size name notice.
 */
#include "plugin/instrument/EditorNotice.h"

#include "plugin/instrument/InstrumentListener.h"

#include <algorithm>

namespace sorrel::plugin {

namespace notice {

ProgramNameChanged ProgramNameChanged::of(std::string_view name)
{
    ProgramNameChanged notice{};
    // notice{} zero-fills the array first, so copying at most kSize - 1 = 23 characters always
    // leaves a terminating zero; a 30-character name keeps its first 23.
    std::copy_n(name.begin(), std::min(name.size(), kSize - 1), notice.name);
    return notice;
}

} // namespace notice

namespace {

struct Delivery {
    InstrumentListener& listener;

    void operator()(const notice::ProgramChanged& n) const { listener.onProgramChanged(n.program); }
    void operator()(const notice::ProgramNameChanged& n) const { listener.onProgramNameChanged(n.name); }
    void operator()(const notice::ParameterChanged& n) const { listener.onParameterChanged(n.index, n.value); }
    void operator()(const notice::GlobalChanged& n) const { listener.onGlobalChanged(n.index, n.value); }
    void operator()(const notice::ControllerAssigned& n) const { listener.onControllerAssigned(n.parameter, n.controller); }
    void operator()(const notice::EditedChanged& n) const { listener.onEditedChanged(n.edited); }
    void operator()(const notice::NoteOn& n) const { listener.onNoteOn(n.key, n.velocity); }
    void operator()(const notice::NoteOff& n) const { listener.onNoteOff(n.key); }
    void operator()(const notice::ControlChangeReceived& n) const { listener.onControlChangeReceived(n.controller, n.value); }
    void operator()(const notice::AllSoundOff&) const { listener.onAllSoundOff(); }
    void operator()(const notice::AllNotesReset&) const { listener.onAllNotesReset(); }
    void operator()(const notice::TempoChanged& n) const { listener.onTempoChanged(n.tempo); }
    void operator()(const notice::ProgramWritten& n) const { listener.onProgramWritten(n.program); }
    void operator()(const notice::UpdatesSuspended& n) const { listener.onUpdatesSuspended(n.updates); }
    // A RefreshAll queued by the instrument redraws later, unlike the immediate refresh that drain
    // adds after lost notices.
    void operator()(const notice::RefreshAll&) const { listener.onRefreshAll(Redraw::Later); }
    void operator()(const notice::ChunkLoading&) const { listener.onChunkLoading(); }
    void operator()(const notice::ProgramsReloaded&) const { listener.onProgramsReloaded(); }
};

} // namespace

void deliver(const EditorNotice& notice, InstrumentListener& listener) { std::visit(Delivery{listener}, notice); }

} // namespace sorrel::plugin

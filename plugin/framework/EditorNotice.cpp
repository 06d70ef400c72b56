/*
 * Turns an EditorNotice value back into a call on an InstrumentListener, and builds the one notice
 * kind that carries text. Each kind maps to exactly one listener operation, with a, b, value and
 * flag in the roles the header lists.
 */
#include "plugin/framework/EditorNotice.h"

#include "plugin/framework/InstrumentListener.h"

#include <algorithm>

namespace sorrel::plugin {

EditorNotice EditorNotice::programName(std::string_view name, bool redraw)
{
    EditorNotice notice{.kind = Kind::ProgramNameChanged, .flag = redraw};
    // At most kTextSize - 1 = 23 characters are copied, and the zero-initialised text keeps its
    // last byte as the terminator; a 30-character name keeps only its first 23.
    std::copy_n(name.begin(), std::min(name.size(), kTextSize - 1), notice.text);
    return notice;
}

void EditorNotice::deliverTo(InstrumentListener& editor) const
{
    // A kind outside the enumerators matches no case, and delivering it calls nothing.
    switch (kind) {
    case Kind::ProgramChanged:
        editor.onProgramChanged(a, flag);
        break;
    case Kind::ProgramNameChanged:
        editor.onProgramNameChanged(text, flag);
        break;
    case Kind::ParameterChanged:
        editor.onParameterChanged(a, value, flag);
        break;
    case Kind::GlobalChanged:
        editor.onGlobalChanged(a, value, flag);
        break;
    case Kind::ControllerAssigned:
        editor.onControllerAssigned(a, b);
        break;
    case Kind::ModifiedChanged:
        editor.onModifiedChanged(flag);
        break;
    case Kind::NoteOn:
        editor.onNoteOn(a, b);
        break;
    case Kind::NoteOff:
        editor.onNoteOff(a);
        break;
    case Kind::ControlChangeReceived:
        editor.onControlChangeReceived(a, b);
        break;
    case Kind::AllSoundOff:
        editor.onAllSoundOff();
        break;
    case Kind::AllNotesReset:
        editor.onAllNotesReset();
        break;
    case Kind::TempoChanged:
        editor.onTempoChanged(value);
        break;
    case Kind::ProgramWritten:
        editor.onProgramWritten(a);
        break;
    case Kind::SuspendUpdates:
        editor.suspendUpdates(flag);
        break;
    case Kind::RefreshAll:
        editor.refreshAll(flag);
        break;
    case Kind::ChunkLoading:
        editor.onChunkLoading();
        break;
    case Kind::ProgramsReloaded:
        editor.onProgramsReloaded();
        break;
    }
}

} // namespace sorrel::plugin

/*
 * Turns editor notices, plain records of a kind plus the arguments a, b, value, flag and text,
 * back into calls on a CM4417VstListener. programName builds the one notice that carries text, and
 * deliverTo switches on the kind and passes on only the fields that kind uses.
 */
#include "plugin/framework/M4417EditorNotice.h"

#include "plugin/framework/M4417VstListener.h"

#include <algorithm>

M4417EditorNotice M4417EditorNotice::programName(std::string_view name, bool redraw)
{
    // The designated initializer leaves every other member zeroed, so text is already terminated
    // before the copy. A name of kTextSize characters or more keeps only its first kTextSize - 1.
    M4417EditorNotice notice{.kind = Kind::ProgramNameChanged, .flag = redraw};
    std::copy_n(name.begin(), std::min(name.size(), kTextSize - 1), notice.text);
    return notice;
}

void M4417EditorNotice::deliverTo(CM4417VstListener& editor) const
{
    // A kind missing from the cases delivers nothing.
    switch (kind) {
    case Kind::ProgramChanged:
        editor.OnProgramChanged(a, flag);
        break;
    case Kind::ProgramNameChanged:
        editor.OnProgramNameChanged(text, flag);
        break;
    case Kind::ParameterChanged:
        editor.OnParameterChanged(a, value, flag);
        break;
    case Kind::GlobalChanged:
        editor.OnGlobalChanged(a, value, flag);
        break;
    case Kind::ControllerAssigned:
        editor.OnControllerAssigned(a, b);
        break;
    case Kind::ModifiedChanged:
        editor.OnModifiedChanged(flag);
        break;
    case Kind::NoteOn:
        editor.OnNoteOn(a, b);
        break;
    case Kind::NoteOff:
        editor.OnNoteOff(a);
        break;
    case Kind::ControlChangeReceived:
        editor.OnControlChangeReceived(a, b);
        break;
    case Kind::AllSoundOff:
        editor.onAllSoundOff();
        break;
    case Kind::AllNotesReset:
        editor.OnAllNotesReset();
        break;
    case Kind::TempoChanged:
        editor.OnTempoChanged(value);
        break;
    case Kind::ProgramWritten:
        editor.OnProgramWritten(a);
        break;
    case Kind::SuspendUpdates:
        editor.SuspendUpdates(flag);
        break;
    case Kind::RefreshAll:
        editor.RefreshAll(flag);
        break;
    case Kind::ChunkLoading:
        editor.OnChunkLoading();
        break;
    case Kind::ProgramsReloaded:
        editor.OnProgramsReloaded();
        break;
    }
}

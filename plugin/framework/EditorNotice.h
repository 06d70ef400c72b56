// One thing the plug-in object tells its editor, as a plain value: which
// notification it is and its arguments, the text copied in.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorrel::plugin {

class InstrumentListener;

struct EditorNotice {
    enum class Kind : std::uint8_t {
        ProgramChanged,        // a: program, flag
        ProgramNameChanged,    // text, flag: redraw
        ParameterChanged,      // a: index, value, flag
        GlobalChanged,         // a: index, value, flag
        ControllerAssigned,    // a: parameter, b: controller
        ModifiedChanged,       // flag: edited
        NoteOn,                // a: key, b: velocity
        NoteOff,               // a: key
        ControlChangeReceived, // a: controller, b: value
        AllSoundOff,
        AllNotesReset,
        TempoChanged,          // value
        ProgramWritten,        // a: program
        SuspendUpdates,        // flag
        RefreshAll,            // flag: now
        ChunkLoading,
        ProgramsReloaded,
    };
    static constexpr std::size_t kTextSize = 24; // a program name and its terminating zero

    // A program name notice with at most kTextSize - 1 characters of name.
    static EditorNotice programName(std::string_view name, bool redraw);

    // Calls the listener operation this notice stands for.
    void deliverTo(InstrumentListener& editor) const;

    Kind kind = Kind::RefreshAll;
    std::int32_t a = 0;
    std::int32_t b = 0;
    float value = 0.0f;
    bool flag = false;
    char text[kTextSize] = {};
};

} // namespace sorrel::plugin

// What the instrument tells its editor, one plain value per notice with its arguments
// (a name copied in), so that the queue between them copies without allocating.
#pragma once

#include "plugin/instrument/Choices.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

namespace sorrel::plugin {

class InstrumentListener;

namespace notice {

struct ProgramChanged {
    std::int32_t program;
};
struct ProgramNameChanged {
    static constexpr std::size_t kSize = 24; // a program name and its terminating zero
    // At most kSize - 1 characters of name.
    static ProgramNameChanged of(std::string_view name);
    char name[kSize];
};
struct ParameterChanged {
    std::int32_t index;
    float value;
};
struct GlobalChanged {
    std::int32_t index;
    float value;
};
struct ControllerAssigned {
    std::int32_t parameter;
    std::int32_t controller;
};
struct EditedChanged {
    Edited edited;
};
struct NoteOn {
    std::int32_t key;
    std::int32_t velocity;
};
struct NoteOff {
    std::int32_t key;
};
struct ControlChangeReceived {
    std::int32_t controller;
    std::int32_t value;
};
struct AllSoundOff {};
struct AllNotesReset {};
struct TempoChanged {
    float tempo;
};
struct ProgramWritten {
    std::int32_t program;
};
struct UpdatesSuspended {
    Updates updates;
};
struct RefreshAll {};
struct ChunkLoading {};
struct ProgramsReloaded {};

} // namespace notice

using EditorNotice = std::variant<notice::ProgramChanged, notice::ProgramNameChanged, notice::ParameterChanged,
                                  notice::GlobalChanged, notice::ControllerAssigned, notice::EditedChanged,
                                  notice::NoteOn, notice::NoteOff, notice::ControlChangeReceived,
                                  notice::AllSoundOff, notice::AllNotesReset, notice::TempoChanged,
                                  notice::ProgramWritten, notice::UpdatesSuspended, notice::RefreshAll,
                                  notice::ChunkLoading, notice::ProgramsReloaded>;
static_assert(std::is_trivially_copyable_v<EditorNotice>, "the notice queue copies notices without allocating");

// Calls the listener operation the notice stands for. A refresh asked for by the
// instrument is a later one.
void deliver(const EditorNotice& notice, InstrumentListener& listener);

} // namespace sorrel::plugin

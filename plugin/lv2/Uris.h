// The names Sorrel's LV2 bundle gives its plug-in, ports and state.
#pragma once

namespace sorrel::lv2 {

inline constexpr const char* kPluginUri = "urn:velta:sorrel";
// The whole instrument's state: the bank chunk, versioned as the chunk is.
inline constexpr const char* kChunkKeyUri = "urn:velta:sorrel#chunk";

// Port order: the event input, the two outputs, then controlPorts().
inline constexpr int kEventsPort = 0;
inline constexpr int kLeftPort = 1;
inline constexpr int kRightPort = 2;
inline constexpr int kFirstControlPort = 3;

} // namespace sorrel::lv2

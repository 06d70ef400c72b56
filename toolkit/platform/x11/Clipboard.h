// The clipboard: the process keeps what was put on it, per format name, and a
// connection that puts something there becomes the owner of the CLIPBOARD
// selection, answering TARGETS and each format's target (the atom named by the
// format) on its UI thread. A paste reads our own content directly while the
// selection is ours or nobody's (so it outlives the editor that copied) and
// asks the owner otherwise, with a time limit.
#pragma once

#include "toolkit/platform/x11/X11Xlib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sorrel::toolkit::x11 {

class Connection;

class Clipboard {
public:
    static constexpr int kPasteTimeoutMs = 1000;

    // The connection may be null (a thread without one): then only the process sees the content.
    static bool set(Connection* connection, const char* format, std::span<const std::uint8_t> bytes);
    static bool get(Connection* connection, const char* format, std::vector<std::uint8_t>& bytes);
    static bool isAvailable(Connection* connection, const char* format);
    static void empty(Connection* connection);

    // Answers another client's request for the selection.
    static void serve(Connection& connection, const XSelectionRequestEvent& request);
    // The selection windows of this process's connections.
    static void addWindow(::Window window);
    static void forgetWindow(::Window window);

private:
    // Whether the process's own content is what the clipboard holds now.
    static bool holdsOurs(Connection& connection);
    static void takeOwnership(Connection& connection);
    // The selection converted to target; false when the owner cannot or does not answer.
    static bool convert(Connection& connection, ::Atom target, std::vector<std::uint8_t>& bytes, ::Atom& type);
};

} // namespace sorrel::toolkit::x11

// The clipboard: the process keeps what was put on it, per format name, and a
// connection that puts something there becomes the owner of the CLIPBOARD
// selection, answering TARGETS and each format's target (the atom named by the
// format) on its UI thread. A paste reads our own content directly while the
// selection is ours or nobody's (so it outlives the editor that copied) and
// asks the owner otherwise, with a time limit.
#pragma once

#include "toolkit/platform/x11/MoxX11Xlib.h"

#include <cstdint>
#include <span>
#include <vector>

class CMoxX11Connection;

class CMoxX11Clipboard {
public:
    static constexpr int kPasteTimeoutMs = 1000;

    // The connection may be null (a thread without one): then only the process sees the content.
    static bool Set(CMoxX11Connection* connection, const char* format, std::span<const std::uint8_t> bytes);
    static bool Get(CMoxX11Connection* connection, const char* format, std::vector<std::uint8_t>& bytes);
    static bool IsAvailable(CMoxX11Connection* connection, const char* format);
    static void empty(CMoxX11Connection* connection);

    // Answers another client's request for the selection.
    static void Serve(CMoxX11Connection& connection, const XSelectionRequestEvent& request);
    // The selection windows of this process's connections.
    static void AddWindow(Window window);
    static void ForgetWindow(Window window);

private:
    // Whether the process's own content is what the clipboard holds now.
    static bool HoldsOurs(CMoxX11Connection& connection);
    static void TakeOwnership(CMoxX11Connection& connection);
    // The selection converted to target; false when the owner cannot or does not answer.
    static bool Convert(CMoxX11Connection& connection, Atom target, std::vector<std::uint8_t>& bytes, Atom& type);
};

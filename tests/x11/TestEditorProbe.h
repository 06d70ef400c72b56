// What the GUI tests ask the test editor module through effVendorSpecific
// (opcode 50, index = question), answered from its UI thread.
#pragma once

namespace sorrel::test {

inline constexpr int kProbeOpcode = 50;

enum Probe {
    kProbeKnobReports = 0,  // how many values the knob reported
    kProbeLastKnobValue,    // the last one
    kProbeEditorHasKeys,    // the editor's key listener holds the key router's focus
    kProbeCaptured,         // a listener holds the mouse capture
    kProbeTextEditing,      // a text field holds the window's key focus
    kProbeCopy,             // ptr: NUL-terminated text to copy in the test format
    kProbePaste,            // ptr: 256-byte buffer; returns the length or -1
    kProbeShowMenu,         // shows the test menu at (kMenuAt, kMenuAt) (returns at once; the menu stays up)
    kProbeShowMessage,      // shows a message box (likewise)
    kProbeXErrors,          // X errors caught on our connections so far
    kProbeChildWindow,      // the editor's window id
    kProbeSharedMemory,     // value 0 turns MIT-SHM off for new windows; returns whether the window uses it
    kProbeWheelTotal,       // the sum of the wheel deltas the editor received
    kProbeMenuChoice,       // the command the last menu gave (0: none), -1 before any
    kProbeFileDialog,       // value 1: save, else open; ptr: a save's proposed name. Returns at once
    kProbeChosenFile,       // ptr: 1024-byte buffer for the chosen path; its length, -1 while the dialog is up
    kProbeMessageAnswer,    // the last message box's answer (1 OK, 2 Cancel), -1 before any
};

// The test menu: "First" 1, "Second" 2, "More" with "Inner" 7; "Third" 3 starts a second column.
inline constexpr int kMenuAt = 10;

inline constexpr const char* kTestClipboardFormat = "application/x-sorrel-test";

} // namespace sorrel::test

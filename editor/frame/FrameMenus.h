// The editor's three menus: the controller menu, the control change menu built
// around it, and the context menu with the commands it runs. The menu open at the
// moment is kept so that closing the window can cancel it.
#pragma once

#include "toolkit/core/KnobModes.h"
#include "toolkit/platform/PopupMenu.h"

namespace sorrel::editor {

class Frame;

class FrameMenus {
public:
    // Context menu commands (item number + 1).
    enum ContextCommand {
        kCopyProgram = 1,
        kPasteProgram,
        kLoadControllerMapItem,
        kSaveControllerMapItem,
        kToggleAssignments,
        kMakeDefaultBank = 7,
        kMakeDefaultControllerMap,
        kKnobsCircular = 10, // the three knob modes, in the host's order
        kKnobsRelativeCircular,
        kKnobsLinear,
        kZoomItem = 14, // the Zoom submenu
        kAbout = 16,
    };
    // Zoom submenu commands: 100, 150 and 200 %, in the order of toolkit::Scale::index.
    static constexpr int kFirstZoom = 640;
    static constexpr int kControllerNone = 511;
    static constexpr int kFirstController = 256;
    static constexpr int kLearn = 512;

    explicit FrameMenus(Frame& frame) : frame_(frame) {}
    FrameMenus(const FrameMenus&) = delete;
    FrameMenus& operator=(const FrameMenus&) = delete;

    // Made when the window opens, cancelled and destroyed when it closes.
    void build();
    void destroy();

    void showContextMenu(int x, int y);
    sorrel::toolkit::PopupMenu* getControllerMenu() { return &controllerMenu_; }
    sorrel::toolkit::PopupMenu* getContextMenu() { return &contextMenu_; }
    sorrel::toolkit::PopupMenu* getControlChangeMenu() { return &controlChangeMenu_; }
    // The control change menu with the assigned controller marked (-1: "None") and
    // its second item offering to learn or to cancel learning.
    sorrel::toolkit::PopupMenu* prepareControlChangeMenu(int controller, bool learning);
    void setOpenMenu(sorrel::toolkit::PopupMenu* menu) { openMenu_ = menu; }
    void clearOpenMenu() { openMenu_ = nullptr; }

private:
    enum class Saved { Bank, ControllerMap };

    void buildControllerMenu();
    void buildContextMenu();
    void buildControlChangeMenu();
    void toggleAssignments(bool shown);
    // Marks the mode the knobs follow; a mode the host set cannot be changed here.
    void showKnobModes();
    // Remembered with the global settings, and followed unless the host set a mode.
    void chooseKnobMode(sorrel::toolkit::KnobMode mode);
    // Marks the window's scale in the Zoom submenu.
    void buildZoomMenu();
    void confirmThenSaveDefault(const char* question, Saved saved);

    Frame& frame_;
    sorrel::toolkit::PopupMenu controllerMenu_;
    sorrel::toolkit::PopupMenu contextMenu_;
    sorrel::toolkit::PopupMenu controlChangeMenu_;
    sorrel::toolkit::PopupMenu zoomMenu_;
    sorrel::toolkit::PopupMenu* openMenu_ = nullptr;
};

} // namespace sorrel::editor

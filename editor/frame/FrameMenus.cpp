/*
 * Builds the editor's popup menus and runs the command picked from the context menu. build must
 * fill the controller and zoom menus before the context and control change menus, because those
 * two insert the others as submenus. Each time the context menu is shown, the zoom and context
 * menus are rebuilt so the zoom check mark and the effect name are current. Items are then
 * enabled, relabelled and checked, and the call waits for a choice. openMenu_ points at the menu
 * during that wait, so destroy can cancel it.
 */
#include "editor/frame/FrameMenus.h"

#include "editor/frame/Frame.h"
#include "editor/frame/Panel.h"
#include "plugin/records/ControllerNames.h"
#include "plugin/records/GlobalSettings.h"
#include "toolkit/platform/MessageBox.h"

#include <string>

namespace sorrel::editor {

namespace {

constexpr int kMappedControllers = 96;
// Every 32 controllers a new column starts, so 96 controllers fill three columns; the first column
// also holds "None".
constexpr int kColumnLength = 32;

} // namespace

void FrameMenus::build()
{
    buildControllerMenu();
    buildZoomMenu();
    buildContextMenu();
    buildControlChangeMenu();
}

void FrameMenus::destroy()
{
    if (openMenu_ != nullptr)
        openMenu_->cancel();
    controlChangeMenu_.destroy();
    zoomMenu_.destroy();
    contextMenu_.destroy();
    controllerMenu_.destroy();
}

void FrameMenus::buildControllerMenu()
{
    controllerMenu_.destroy();
    controllerMenu_.create();
    controllerMenu_.insertItem(-1, kControllerNone, "None", 0);
    for (int controller = 0; controller < kMappedControllers; ++controller) {
        // Controllers 32 and 64 carry the column break; controller 0 never does, because of the
        // controller > 0 test.
        const int flags = controller > 0 && controller % kColumnLength == 0 ? sorrel::toolkit::PopupMenu::kColumnBreak : 0;
        controllerMenu_.insertItem(-1, kFirstController + controller, sorrel::longControllerName(controller), flags);
    }
}

void FrameMenus::buildContextMenu()
{
    const std::string name = frame_.effectName();
    const std::string items[] = {
        "Copy " + name + " Program",
        "Paste " + name + " Program",
        "Load Controller Map...",
        "Save Controller Map...",
        "Show Controller Assign",
        "-",
        "Make Current Bank default",
        "Make Current Controller Map Default",
        "-",
        "Knobs: Circular",
        "Knobs: Relative Circular",
        "Knobs: Linear",
        "-",
        "Zoom",
        "-",
        "About " + name,
    };
    contextMenu_.destroy();
    contextMenu_.create();
    // Each entry takes the next command number, separators included. The entry at position p
    // therefore has command p + 1, which is how the ContextCommand values line up, for example
    // "Show Controller Assign" at position 4 is command 5.
    int command = 1;
    for (const std::string& text : items) {
        if (command == kZoomItem)
            contextMenu_.insertSubmenu(-1, text.c_str(), zoomMenu_);
        else
            contextMenu_.insertItem(-1, command, text.c_str(), text == "-" ? sorrel::toolkit::PopupMenu::kSeparator : 0);
        ++command;
    }
}

void FrameMenus::buildZoomMenu()
{
    zoomMenu_.destroy();
    zoomMenu_.create();
    for (int index = 0; index < sorrel::toolkit::Scale::kCount; ++index) {
        const sorrel::toolkit::Scale scale = sorrel::toolkit::Scale::fromIndex(index);
        // The commands run from 640 upward in scale order, and each label is the scale's percent
        // followed by " %".
        zoomMenu_.insertItem(-1, kFirstZoom + index, (std::to_string(scale.percent()) + " %").c_str(), 0);
        zoomMenu_.checkItem(index, scale == frame_.getScale());
    }
}

void FrameMenus::buildControlChangeMenu()
{
    controlChangeMenu_.destroy();
    controlChangeMenu_.create();
    controlChangeMenu_.insertSubmenu(-1, "Control Change", controllerMenu_);
    controlChangeMenu_.insertItem(-1, kLearn, "Learn", 0);
}

sorrel::toolkit::PopupMenu* FrameMenus::prepareControlChangeMenu(int controller, bool learning)
{
    // Item 0 is "None", so controller c from 0 to 95 marks item c + 1, for example controller 5
    // marks item 6. A controller of -1 or 96 and above marks "None".
    const int marked = controller >= 0 && controller < kMappedControllers ? controller + 1 : 0;
    for (int item = 0; item < controllerMenu_.getItemCount(); ++item)
        controllerMenu_.checkItem(item, item == marked);
    // The submenu is a copy of the controller menu's items, so it is made again.
    buildControlChangeMenu();
    // Item 0 is the Control Change submenu, so item 1 is the learn entry.
    controlChangeMenu_.setItemText(1, learning ? "Cancel Learn Controller" : "Learn");
    return &controlChangeMenu_;
}

void FrameMenus::showContextMenu(int x, int y)
{
    // The submenu is a copy of the zoom menu's items, so both are made again.
    buildZoomMenu();
    buildContextMenu();
    const bool shown = frame_.port().assignmentsShown() == plugin::Visibility::Shown;
    // Items are addressed by position, which is the command number minus 1.
    contextMenu_.enableItem(kPasteProgram - 1, frame_.clipboard().canPaste());
    // With no panel the entry reads "Hide".
    contextMenu_.setItemText(kToggleAssignments - 1, frame_.views().getPanel() == nullptr || shown
                                                         ? "Hide Controller Assign"
                                                         : "Show Controller Assign");
    showKnobModes();
    openMenu_ = &contextMenu_;
    // The switch reads the value show returns plus 1 as a command number. Zoom commands fall
    // through to the default case.
    const int chosen = contextMenu_.show(x, y, frame_.getNativeWindow()) + 1;
    openMenu_ = nullptr;
    switch (chosen) {
    case kCopyProgram:
        frame_.clipboard().copyProgram();
        break;
    case kPasteProgram:
        frame_.clipboard().pasteProgram();
        break;
    case kLoadControllerMapItem:
        frame_.fileDialogs().loadControllerMapDialog();
        break;
    case kSaveControllerMapItem:
        frame_.fileDialogs().saveControllerMapDialog();
        break;
    case kToggleAssignments:
        toggleAssignments(shown);
        break;
    case kMakeDefaultBank:
        confirmThenSaveDefault("Are you sure to overwrite the default bank?", Saved::Bank);
        break;
    case kMakeDefaultControllerMap:
        confirmThenSaveDefault("Are you sure to overwrite the default controller map?", Saved::ControllerMap);
        break;
    case kKnobsCircular:
    case kKnobsRelativeCircular:
    case kKnobsLinear:
        // Subtracting kKnobsCircular maps the three entries to 0, 1 and 2 in their menu order.
        chooseKnobMode(static_cast<sorrel::toolkit::KnobMode>(chosen - kKnobsCircular));
        break;
    case kAbout:
        frame_.views().openAbout();
        break;
    default:
        if (chosen >= kFirstZoom && chosen < kFirstZoom + sorrel::toolkit::Scale::kCount)
            frame_.zoomTo(sorrel::toolkit::Scale::fromIndex(chosen - kFirstZoom));
        break;
    }
}

void FrameMenus::showKnobModes()
{
    const sorrel::toolkit::KnobModes& modes = frame_.knobModes();
    for (int mode = sorrel::toolkit::kAbsoluteRotary; mode <= sorrel::toolkit::kLinear; ++mode) {
        // Each mode's entry sits at position kKnobsCircular - 1 + mode, mirroring the cast in
        // showContextMenu.
        contextMenu_.checkItem(kKnobsCircular - 1 + mode, mode == modes.current());
        contextMenu_.enableItem(kKnobsCircular - 1 + mode, !modes.hostHasSet());
    }
}

void FrameMenus::chooseKnobMode(sorrel::toolkit::KnobMode mode)
{
    frame_.knobModes().setUserMode(mode);
    // The mode is stored as a choice among kKnobModes in the global settings.
    frame_.port().setGlobal(sorrel::kGlobalKnobMode, sorrel::choiceSetting(mode, sorrel::kKnobModes));
}

void FrameMenus::toggleAssignments(bool shown)
{
    // A current panel that is not a Panel, or no panel at all, leaves the assignments as they are.
    auto* panel = dynamic_cast<Panel*>(frame_.views().getPanel());
    if (panel == nullptr)
        return;
    if (shown)
        panel->hideControllerAssignments();
    else
        panel->showControllerAssignments();
}

void FrameMenus::confirmThenSaveDefault(const char* question, Saved saved)
{
    // Any answer other than 1 returns before anything is saved.
    if (sorrel::toolkit::showMessage(question, frame_.effectName().c_str(), frame_.getNativeWindow(),
                                     sorrel::toolkit::kYesNo, sorrel::toolkit::kIconInformation) != 1)
        return;
    plugin::EditorPort& port = frame_.port();
    const bool done = saved == Saved::ControllerMap ? port.saveDefaultControllerMap() : port.saveDefaultBank();
    // A failed save is reported through the file dialogs, with the kind of save that failed.
    if (!done)
        frame_.fileDialogs().showFailure(saved == Saved::ControllerMap ? FileDialogs::kSaveControllerMap
                                                                        : FileDialogs::kSaveBank);
}

} // namespace sorrel::editor

// The editor frame: the editor the host opens, made of its parts (the views and
// their layers, the parameter tip, the menus, the program clipboard and the file
// dialogs), and the one place through which the instrument tells the user interface
// what changed. It sees the instrument only through its editor port. The notices
// arrive on the editor's UI thread (drained at its tick); parameter changes and
// program changes are only recorded there and carried out by the idle work.
#pragma once

#include "editor/frame/FileDialogs.h"
#include "editor/frame/FrameMenus.h"
#include "editor/frame/FrameViews.h"
#include "editor/frame/ParameterTip.h"
#include "editor/frame/ProgramClipboard.h"
#include "plugin/instrument/EditorPort.h"
#include "plugin/instrument/InstrumentListener.h"
#include "toolkit/core/HostedWindow.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorrel::toolkit { class Bitmap; }

namespace sorrel::editor {

class EditorLayer;

class Frame : public sorrel::toolkit::HostedWindow, public plugin::InstrumentListener {
public:
    explicit Frame(plugin::EditorPort& port);
    ~Frame() override;

    // Called once right after construction; false when an image failed to load
    // (the editor still works).
    virtual bool init();
    plugin::EditorPort& port() const { return port_; }

    // The idle tick of the UI thread.
    void onIdle() override;
    void onBeforePress() override;

    // The zoom the user chose, as the global setting keeps it; none while never chosen.
    std::optional<sorrel::toolkit::Scale> userScale() const override;
    // Keeps the zoom with the global settings and, when the window's scale
    // changes with it, asks the host for the new size and opens the window
    // again at the next tick. When the host refuses, the window, the setting
    // and the size the host is told stay as they were, and a message says so.
    bool zoomTo(sorrel::toolkit::Scale scale);

    // Window
    bool createRootLayer() override;
    void destroyLayers() override;

    // InstrumentListener
    void onProgramChanged(int program) override;
    void onProgramNameChanged(const char* name) override;
    void onParameterChanged(int index, float value) override;
    void onGlobalChanged(int index, float value) override;
    void onControllerAssigned(int parameter, int controller) override;
    void onEditedChanged(plugin::Edited edited) override;
    void onNoteOn(int key, int velocity) override;
    void onNoteOff(int key) override;
    void onControlChangeReceived(int controller, int value) override;
    void onAllSoundOff() override { onAllNotesReset(); }
    void onAllNotesReset() override;
    void onProgramWritten(int program) override;
    void onUpdatesSuspended(plugin::Updates updates) override;
    void onRefreshAll(plugin::Redraw redraw) override;
    void onChunkLoading() override;
    void onProgramsReloaded() override;

    // The parts.
    FrameViews& views() { return views_; }
    ParameterTip& tip() { return tip_; }
    FrameMenus& menus() { return menus_; }
    ProgramClipboard& clipboard() { return clipboard_; }
    FileDialogs& fileDialogs() { return fileDialogs_; }

    // The new panel for a view; null for a view this editor does not have.
    virtual EditorLayer* makePanel(int view) = 0;
    virtual int getImageCount() const = 0;
    virtual std::span<const char* const> getImageTable() const = 0;
    const sorrel::toolkit::Bitmap* imageAt(int index) const;

    float parameterValue(int index) { return port_.parameterValue(index); }
    float globalValue(int index) { return port_.globalValue(index); }
    bool isDirty(int index) const { return dirty_[static_cast<std::size_t>(index)] != 0; }

    void showMessage(const char* text, int buttons, int icon);
    std::string effectName() const { return port_.effectName(); }

private:
    // The work of one tick, with the shared idle lock held.
    void idleWork();
    void applyDirtyParameters();
    void applyProgramChange(int program);
    // The knob mode the user chose, as the global setting keeps it (never chosen: as it is).
    void followKnobModeSetting(float setting);

    plugin::EditorPort& port_;
    std::vector<std::uint8_t> dirty_;
    // Idle timing.
    std::uint32_t elapsed_ = 0;
    std::uint32_t lastIdle_ = 0;
    int pendingProgram_ = -1;
    // The scale the window opens again at, at the next tick.
    std::optional<sorrel::toolkit::Scale> rescaleTo_;
    bool initialised_ = false;
    FrameViews views_{*this};
    ParameterTip tip_{*this};
    FrameMenus menus_{*this};
    ProgramClipboard clipboard_{*this};
    FileDialogs fileDialogs_{*this};
};

} // namespace sorrel::editor

/*
 * Binds a layer to its editor and plug-in and drives its reloads. RefreshLater either reloads at
 * once or sets a flag, and RunIdle acts on that flag before the layer's own Idle. refreshNow
 * pushes every parameter and every global setting into the controls, then redraws.
 */
#include "editor/frame/M4417LayerBase.h"

#include "editor/frame/M4417EditorShared.h"
#include "editor/frame/M4417VstEditor.h"
#include "plugin/framework/M4417Vst.h"
#include "toolkit/platform/Log.h"

bool CM4417LayerBase::create(int x, int y, CM4417VstEditor* editor, CM4417Vst* plugin)
{
    editor_ = editor;
    plugin_ = plugin;
    // The editor and plug-in pointers are stored before the toolkit layer is made, so they are set
    // even when creation fails and false is returned.
    if (!sorrel::toolkit::Layer::create(x, y, getWidth(), getHeight(), editor)) {
        sorrel::toolkit::logMessage("CM4417LayerBase::Create() - %s", "Failed to create the layer.");
        return false;
    }
    return true;
}

void CM4417LayerBase::refreshNow()
{
    // The flag is cleared first, so a reload requested while this one runs still happens at the
    // next idle.
    refreshRequested_ = false;
    for (int index = 0; index < plugin_->getParameterCount(); ++index)
        SetControlFromParameter(index, editor_->ParameterValue(index), false);
    for (int index = 0; index < plugin_->getGlobalSettingCount(); ++index)
        SetControlFromGlobal(index, editor_->GlobalValue(index), false);
    drawBackground();
    if (isVisible())
        redrawLayer(false);
}

void CM4417LayerBase::RefreshLater(bool now)
{
    if (now)
        refreshNow();
    else
        refreshRequested_ = true;
}

void CM4417LayerBase::RunIdle(int elapsedMs)
{
    if (suspended_)
        return;
    if (refreshRequested_)
        refreshNow();
    Idle(elapsedMs);
}

const sorrel::toolkit::Bitmap* CM4417LayerBase::Image(int index) const
{
    // Without a window the scale falls back to 1.
    return CM4417EditorShared::Image(index, getWindow() != nullptr ? getWindow()->getScale() : 1);
}

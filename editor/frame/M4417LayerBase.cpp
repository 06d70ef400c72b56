#include "editor/frame/M4417LayerBase.h"

#include "editor/frame/M4417EditorShared.h"
#include "editor/frame/M4417VstEditor.h"
#include "plugin/framework/M4417Vst.h"
#include "toolkit/platform/MoxLog.h"

bool CM4417LayerBase::create(int x, int y, CM4417VstEditor* editor, CM4417Vst* plugin)
{
    editor_ = editor;
    plugin_ = plugin;
    if (!CMoxWindowLayer::create(x, y, GetWidth(), GetHeight(), editor)) {
        MoxLogMessage("CM4417LayerBase::Create() - %s", "Failed to create the layer.");
        return false;
    }
    return true;
}

void CM4417LayerBase::RefreshNow()
{
    refreshRequested_ = false;
    for (int index = 0; index < plugin_->getParameterCount(); ++index)
        SetControlFromParameter(index, editor_->ParameterValue(index), false);
    for (int index = 0; index < plugin_->getGlobalSettingCount(); ++index)
        SetControlFromGlobal(index, editor_->GlobalValue(index), false);
    DrawBackground();
    if (IsVisible())
        RedrawLayer(false);
}

void CM4417LayerBase::RefreshLater(bool now)
{
    if (now)
        RefreshNow();
    else
        refreshRequested_ = true;
}

void CM4417LayerBase::RunIdle(int elapsedMs)
{
    if (suspended_)
        return;
    if (refreshRequested_)
        RefreshNow();
    Idle(elapsedMs);
}

const CMoxBmp* CM4417LayerBase::Image(int index) const
{
    return CM4417EditorShared::Image(index, GetWindow() != nullptr ? GetWindow()->GetScale() : 1);
}

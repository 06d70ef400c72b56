#include "editor/frame/EditorLayer.h"

#include "editor/frame/SharedEditorState.h"
#include "editor/frame/Frame.h"
#include "plugin/framework/VstFramework.h"
#include "toolkit/platform/Log.h"

namespace sorrel::editor {

bool EditorLayer::create(int x, int y, Frame* editor, plugin::VstFramework* plugin)
{
    editor_ = editor;
    plugin_ = plugin;
    if (!sorrel::toolkit::Layer::create(x, y, getWidth(), getHeight(), editor)) {
        sorrel::toolkit::logMessage("CM4417LayerBase::Create() - %s", "Failed to create the layer.");
        return false;
    }
    return true;
}

void EditorLayer::refreshNow()
{
    refreshRequested_ = false;
    for (int index = 0; index < plugin_->getParameterCount(); ++index)
        setControlFromParameter(index, editor_->parameterValue(index), false);
    for (int index = 0; index < plugin_->getGlobalSettingCount(); ++index)
        setControlFromGlobal(index, editor_->globalValue(index));
    drawBackground();
    if (isVisible())
        redrawLayer(false);
}

void EditorLayer::refreshLater(bool now)
{
    if (now)
        refreshNow();
    else
        refreshRequested_ = true;
}

void EditorLayer::runIdle(int elapsedMs)
{
    if (suspended_)
        return;
    if (refreshRequested_)
        refreshNow();
    idle(elapsedMs);
}

const sorrel::toolkit::Bitmap* EditorLayer::imageAt(int index) const
{
    return SharedEditorState::imageAt(index, getWindow() != nullptr ? getWindow()->getScale() : 1);
}

} // namespace sorrel::editor

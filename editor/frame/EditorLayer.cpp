/*
 * Bases the editor's layers on a Frame. create stores the editor and builds the toolkit layer at
 * the subclass's size; refreshNow pushes every parameter and global value into the controls, then
 * redraws the background. refreshLater defers that reload to runIdle, which skips suspended
 * layers.
 */
#include "editor/frame/EditorLayer.h"

#include "editor/frame/SharedEditorState.h"
#include "editor/frame/Frame.h"
#include "toolkit/platform/Log.h"

namespace sorrel::editor {

bool EditorLayer::create(int x, int y, Frame* editor)
{
    editor_ = editor;
    if (!sorrel::toolkit::Layer::create(x, y, getWidth(), getHeight(), editor)) {
        sorrel::toolkit::logMessage("CM4417LayerBase::Create() - %s", "Failed to create the layer.");
        return false;
    }
    return true;
}

plugin::EditorPort& EditorLayer::port() const { return editor_->port(); }

void EditorLayer::refreshNow()
{
    refreshRequested_ = false;
    for (int index = 0; index < port().parameterCount(); ++index)
        setControlFromParameter(index, editor_->parameterValue(index), toolkit::Dirty::Leave);
    for (int index = 0; index < port().globalCount(); ++index)
        setControlFromGlobal(index, editor_->globalValue(index));
    drawBackground();
    if (isVisible())
        redrawLayer(toolkit::Paint::Later);
}

void EditorLayer::refreshLater(toolkit::Paint now)
{
    if (now == toolkit::Paint::Now)
        refreshNow();
    else
        refreshRequested_ = true;
}

void EditorLayer::runIdle(int elapsedMs)
{
    if (suspended_)
        return;
    // The pending reload runs before idle, so idle work sees current values.
    if (refreshRequested_)
        refreshNow();
    idle(elapsedMs);
}

const sorrel::toolkit::Bitmap* EditorLayer::imageAt(int index) const
{
    // Scale 1 is used when the layer has no window.
    return SharedEditorState::imageAt(index, getWindow() != nullptr ? getWindow()->getScale() : sorrel::toolkit::Scale(1));
}

} // namespace sorrel::editor

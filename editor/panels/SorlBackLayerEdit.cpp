/*
 * Draws the Edit panel picture as the layer's background.
 */
#include "panels/SorlBackLayerEdit.h"

#include "layout/ImageTable.h"

void CSorlBackLayerEdit::DrawBackground() { DrawPicture(sorrel::layout::kImgPanelEdit); }

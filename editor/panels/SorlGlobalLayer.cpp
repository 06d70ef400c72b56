#include "panels/SorlGlobalLayer.h"

#include "layout/ImageTable.h"

void CSorlGlobalLayer::DrawBackground() { DrawPicture(sorrel::layout::kImgPanelGlobal); }

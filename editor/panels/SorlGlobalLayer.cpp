/*
 * Supplies the Global panel's picture, slide-switch image and its two font numbers, each read
 * straight from the global panel layout constants.
 */
#include "editor/panels/SorlGlobalLayer.h"

#include "editor/layout/GlobalPanelLayout.h"

namespace G = sorrel::layout::globalpanel;

int CSorlGlobalLayer::PanelImage() const { return G::kPanelImage; }
int CSorlGlobalLayer::SlideSwitchImage() const { return G::kSlideSwitchImage; }
int CSorlGlobalLayer::ActiveFont() const { return G::kActiveFont; }
int CSorlGlobalLayer::InactiveFont() const { return G::kInactiveFont; }

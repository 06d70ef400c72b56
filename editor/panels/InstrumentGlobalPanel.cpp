/*
 * Answers the Global panel's image and font queries with this instrument's numbers from the global
 * panel layout table.
 */
#include "editor/panels/InstrumentGlobalPanel.h"

#include "editor/layout/GlobalPanelLayout.h"

namespace sorrel::editor {

namespace G = sorrel::layout::globalpanel;

int InstrumentGlobalPanel::panelImage() const { return G::kPanelImage; }
int InstrumentGlobalPanel::slideSwitchImage() const { return G::kSlideSwitchImage; }
int InstrumentGlobalPanel::activeFont() const { return G::kActiveFont; }
int InstrumentGlobalPanel::inactiveFont() const { return G::kInactiveFont; }

} // namespace sorrel::editor

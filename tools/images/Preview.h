// The editor before the editor exists: each panel with every control drawn from its
// picture at its place in a default frame, with the footer; and a contact sheet.
#pragma once

#include "tools/images/Canvas.h"
#include "tools/images/ImageSet.h"
#include "tools/images/Lettering.h"

#include <memory>

enum class View { Main, Edit, Global };

std::unique_ptr<Canvas> previewPanel(const ImageSet& images, View view);
std::unique_ptr<Canvas> contactSheet(const ImageSet& images, const Lettering& lettering);

// Draws all 99 pictures of the editor at one scale. The Main panel comes first: Main
// controls have no background bitmap, so their strips carry the panel behind them.
#pragma once

#include "tools/images/Canvas.h"
#include "tools/images/Lettering.h"
#include "tools/images/PrintLog.h"

#include <memory>
#include <string>
#include <vector>

class ImageSet {
public:
    ImageSet(const Lettering& lettering, sorrel::toolkit::Scale scale);

    const Canvas& image(int index) const { return *images[std::size_t(index)]; }
    sorrel::toolkit::Scale scale() const { return deviceScale; }
    // What the pictures print, as lines of PrintLog.
    std::string printed() const;

private:
    void build(int index);
    void keep(PrintLog log);

    const Lettering& lettering;
    sorrel::toolkit::Scale deviceScale;
    std::vector<std::unique_ptr<Canvas>> images;
    std::vector<PrintLog> logs;
};

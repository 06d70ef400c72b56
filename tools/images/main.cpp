// sorrel-images: draws the editor's 99 pictures at scale 1, 1.5 and 2 into the resources
// folder, and the panel previews and contact sheet into the documentation folder.
#include "tools/images/ImageSet.h"
#include "tools/images/Lettering.h"
#include "tools/images/PngFile.h"
#include "tools/images/Preview.h"
#include "editor/layout/ImageTable.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Writes the canvas at its device-pixel size.
void save(const Canvas& canvas, const std::string& path)
{
    writePng(path, canvas.deviceWidth(), canvas.deviceHeight(), canvas.rgba());
}

// A failure to open, to write every byte or to close throws runtime_error, which main reports.
void writeText(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    // Two folders are required and a third is optional; usage errors exit with 2, other failures
    // with 1.
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: sorrel-images <images folder> <docs folder> [folder for 1.5x and 2x previews]\n");
        return 2;
    }
    try {
        const std::string imagesFolder = argv[1];
        const std::string docsFolder = argv[2];
        // One Lettering serves every scale and the contact sheet.
        const Lettering lettering;
        const char* views[] = {"main", "edit", "global"};
        std::string printed = "# picture scale kind left top right bottom text, in logical pixels\n";
        // Each scale draws a fresh ImageSet and appends its printed boxes, so the text file
        // gathers all three scales under one heading line.
        for (const sorrel::toolkit::Scale scale : {1.0, 1.5, 2.0}) {
            const ImageSet images(lettering, scale);
            printed += images.printed();
            const std::string suffix = scale.resourceSuffix();
            for (int i = 0; i < sorrel::layout::kImageCount; ++i)
                save(images.image(i), imagesFolder + "/" + sorrel::layout::kImageNames[std::size_t(i)] + suffix + ".png");
            // Scale 1 previews go to the docs folder; 1.5x and 2x previews are written only when a
            // third folder is given, and an empty folder skips them.
            const std::string previewFolder = scale == sorrel::toolkit::Scale(1) ? docsFolder : argc == 4 ? argv[3] : "";
            if (!previewFolder.empty())
                for (int v = 0; v < 3; ++v)
                    save(*previewPanel(images, View(v)), previewFolder + "/preview-" + views[v] + suffix + ".png");
            // The contact sheet is drawn once, at scale 1.
            if (scale == sorrel::toolkit::Scale(1))
                save(*contactSheet(images, lettering), docsFolder + "/contact-sheet.png");
        }
        // Written after all images, so it appears only when every scale has succeeded.
        writeText(imagesFolder + "/printed-boxes.txt", printed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorrel-images: %s\n", e.what());
        return 1;
    }
    return 0;
}

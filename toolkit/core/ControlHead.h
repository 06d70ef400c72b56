// Where a control sits and the images it draws: the head of every control's setup.
#pragma once

namespace sorrel::toolkit {

class Bitmap;

struct ControlHead {
    int x = 0; // layer coordinates
    int y = 0;
    int width = 0;  // 0: the strip's width
    int height = 0; // 0: the strip's height / frames
    const Bitmap* strip = nullptr; // all frames stacked vertically; required
    const Bitmap* background = nullptr; // drawn under the frame when given
    int backgroundX = 0;
    int backgroundY = 0;
};

} // namespace sorrel::toolkit

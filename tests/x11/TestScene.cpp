/*
 * Builds the test panel: a layer filled with one colour and framed with another, a knob drawn from
 * a generated strip, and a framed text field drawn in an LCD font. Both controls report to the
 * scene itself. build must come before tear. onValueChanged appends knob values under the mutex,
 * so knobValues can copy them from another thread while the UI thread keeps adding.
 */
#include "tests/x11/TestScene.h"

#include "tests/toolkit/support/SceneArt.h"
#include "toolkit/core/Window.h"

namespace sorrel::test {

bool TestScene::build(toolkit::Window& window)
{
    // The window's scale sizes the generated knob strip and font, so they match the device pixels
    // at scale 1 or 2.
    const toolkit::Scale scale = window.getScale();
    if (!layer_.create(0, 0, kWidth, kHeight, &window))
        return false;
    toolkit::OffscreenContext& panel = *layer_.getOffscreen();
    panel.setFillColor(0xFF34343C);
    panel.fillRect(0, 0, kWidth, kHeight);
    panel.setPenColor(0xFF60606C);
    panel.frameRect(1, 1, kWidth - 3, kHeight - 3);
    // The strip is as wide as kKnob, and it uses the same 31 that is passed in the knob's setup.
    knobStrip_ = drawKnobStrip(scale, kKnob.width(), 31, 0xFFFF9020);
    font_ = lcdFont(scale, 0xFFB0FF60);
    const toolkit::KnobSetup knob{{kKnob.left, kKnob.top, 0, 0, &knobStrip_->getBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
    const toolkit::EditTextSetup text{{kText.left, kText.top, 0, 0, &font_->getBitmap(), nullptr, 0, 0},
                                kLcdGlyphWidth, kLcdGlyphHeight, 1, 6, 0, 100, 1, 0xFF102008, 0xFF3F3F7F, 0xFFFFFFFF};
    if (!knob_.setup(&knob, 0, 0) || !text_.setupFramed(&text, 0, 0))
        return false;
    for (toolkit::Control* control : {static_cast<toolkit::Control*>(&knob_), static_cast<toolkit::Control*>(&text_)}) {
        control->setListener(this);
        // Each control is added without marking the layer dirty; show then marks it, so each
        // control is drawn once, by the updates below.
        layer_.addControl(control, sorrel::toolkit::Dirty::Leave);
        control->show(sorrel::toolkit::Dirty::Mark);
    }
    // The knob starts at 40; the drag test expects its value to rise above this.
    knob_.setIndex(40, sorrel::toolkit::Dirty::Mark);
    text_.setText("42", sorrel::toolkit::Dirty::Mark);
    knob_.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    text_.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    // Painting is deferred, so headless callers must redraw before reading pixels.
    layer_.show(sorrel::toolkit::Paint::Later);
    return true;
}

void TestScene::tear()
{
    // The controls are removed before the layer closes, so none of them stays attached to a closed
    // layer.
    layer_.removeAllControls();
    layer_.close();
}

void TestScene::onValueChanged(toolkit::Control* control, std::int32_t value)
{
    // Only the knob's values are recorded, but any control that reports gets its index set and is
    // redrawn.
    if (control == &knob_) {
        std::lock_guard lock(mutex_);
        values_.push_back(value);
    }
    control->setIndex(value, sorrel::toolkit::Dirty::Mark);
    control->update(sorrel::toolkit::Update::Always, sorrel::toolkit::Paint::Later);
}

std::vector<std::int32_t> TestScene::knobValues() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

} // namespace sorrel::test

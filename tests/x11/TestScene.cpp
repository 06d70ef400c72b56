#include "tests/x11/TestScene.h"

#include "tests/toolkit/support/SceneArt.h"
#include "toolkit/core/MoxWindow.h"

namespace sorrel::test {

bool TestScene::build(CMoxWindow& window)
{
    const int scale = window.GetScale();
    if (!layer_.create(0, 0, kWidth, kHeight, &window))
        return false;
    CMoxOffscreenContext& panel = *layer_.GetOffscreen();
    panel.SetFillColor(0xFF34343C);
    panel.FillRect(0, 0, kWidth, kHeight);
    panel.SetPenColor(0xFF60606C);
    panel.FrameRect(1, 1, kWidth - 3, kHeight - 3);
    knobStrip_ = KnobStrip(scale, kKnob.Width(), 31, 0xFFFF9020);
    font_ = LcdFont(scale, 0xFFB0FF60);
    const MoxKnobSetup knob{{kKnob.left, kKnob.top, 0, 0, &knobStrip_->GetBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
    const MoxEditTextSetup text{{kText.left, kText.top, 0, 0, &font_->GetBitmap(), nullptr, 0, 0},
                                kLcdGlyphWidth, kLcdGlyphHeight, 1, 6, 0, 100, 1, 0xFF102008, 0xFF3F3F7F, 0xFFFFFFFF};
    if (!knob_.Setup(&knob, 0, 0) || !text_.SetupFramed(&text, 0, 0))
        return false;
    for (CMoxControl* control : {static_cast<CMoxControl*>(&knob_), static_cast<CMoxControl*>(&text_)}) {
        control->SetListener(this);
        layer_.AddControl(control, false);
        control->Show(true);
    }
    knob_.SetIndex(40, true);
    text_.SetText("42", true);
    knob_.Update(false, false);
    text_.Update(false, false);
    layer_.Show(false);
    return true;
}

void TestScene::Tear()
{
    layer_.RemoveAllControls();
    layer_.Close();
}

void TestScene::OnValueChanged(CMoxControl* control, std::int32_t value)
{
    if (control == &knob_) {
        std::lock_guard lock(mutex_);
        values_.push_back(value);
    }
    control->SetIndex(value, true);
    control->Update(true, false);
}

std::vector<std::int32_t> TestScene::KnobValues() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

} // namespace sorrel::test

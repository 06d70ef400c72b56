// The small scene the GUI tests open: a panel with a knob and a text field,
// drawn with the toolkit's shapes. The editor module shows it on X11 and the
// tests build it on the headless platform to compare pixels.
#pragma once

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/controls/MoxCtrlCharEditText.h"
#include "toolkit/controls/MoxCtrlKnob.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxOffscreenContext.h"

#include <memory>
#include <mutex>
#include <vector>

namespace sorrel::test {

class TestScene : public CMoxControlListener {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    static constexpr CMoxRect kKnob{20, 20, 52, 52};
    static constexpr CMoxRect kText{90, 50, 144, 64};

    bool build(CMoxWindow& window);
    void Tear();

    void OnValueChanged(CMoxControl* control, std::int32_t value) override;
    std::vector<std::int32_t> KnobValues() const;

private:
    CMoxWindowLayer layer_;
    CMoxCtrlKnob knob_;
    CMoxCtrlCharEditText text_;
    std::unique_ptr<CMoxOffscreenContext> knobStrip_;
    std::unique_ptr<CMoxOffscreenContext> font_;
    mutable std::mutex mutex_;
    std::vector<std::int32_t> values_;
};

} // namespace sorrel::test

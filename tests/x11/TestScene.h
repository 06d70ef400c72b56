// The small scene the GUI tests open: a panel with a knob and a text field,
// drawn with the toolkit's shapes. The editor module shows it on X11 and the
// tests build it on the headless platform to compare pixels.
#pragma once

#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/core/ControlListener.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <memory>
#include <mutex>
#include <vector>

namespace sorrel::test {

class TestScene : public toolkit::ControlListener {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    static constexpr toolkit::Rect kKnob{20, 20, 52, 52};
    static constexpr toolkit::Rect kText{90, 50, 144, 64};

    bool build(toolkit::Window& window);
    void tear();

    void onValueChanged(toolkit::Control* control, std::int32_t value) override;
    std::vector<std::int32_t> knobValues() const;

private:
    toolkit::Layer layer_;
    toolkit::Knob knob_;
    toolkit::EditText text_;
    std::unique_ptr<toolkit::OffscreenContext> knobStrip_;
    std::unique_ptr<toolkit::OffscreenContext> font_;
    mutable std::mutex mutex_;
    std::vector<std::int32_t> values_;
};

} // namespace sorrel::test

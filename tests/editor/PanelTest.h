// What the panel and footer tests share: gestures on controls, double clicks
// that open an LCD field for typing, keys and typed characters, and the pitch of
// a note the instance renders.
#pragma once

#include "tests/editor/EditorFixture.h"
#include "tests/support/MidiEventBlock.h"
#include "plugin/records/ParameterIndices.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace sorrel::test {

class PanelTest : public EditorTest {
protected:
    static toolkit::Point centre(const toolkit::Control& control)
    {
        const toolkit::Rect& r = control.getRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void clickControl(const toolkit::Control& control, toolkit::Modifiers modifiers = 0)
    {
        const toolkit::Point at = centre(control);
        click(at.x, at.y, modifiers);
    }
    void doubleClickControl(const toolkit::Control& control)
    {
        const toolkit::Point at = centre(control);
        click(at.x, at.y);
        mouse(toolkit::EventKind::ButtonDoubleClick, at.x, at.y);
        release(at.x, at.y);
    }
    // A vertical drag from the control's centre, in steps of a few pixels.
    void dragUp(const toolkit::Control& control, int pixels)
    {
        const toolkit::Point at = centre(control);
        press(at.x, at.y);
        const int step = pixels >= 0 ? 2 : -2;
        for (int moved = step; moved / step <= pixels / step; moved += step)
            move(at.x, at.y - moved);
        release(at.x, at.y - pixels);
    }
    void pressKey(std::uint32_t key)
    {
        toolkit::NativeEvent event;
        event.kind = toolkit::EventKind::KeyDown;
        event.key = key;
        nativeOf(Editor()).inject(event);
        event.kind = toolkit::EventKind::KeyUp;
        nativeOf(Editor()).inject(event);
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            toolkit::NativeEvent event;
            event.kind = toolkit::EventKind::Char;
            event.key = static_cast<unsigned char>(c);
            nativeOf(Editor()).inject(event);
        }
    }
    // The fundamental of a held note of instance, found as the strongest DFT
    // component within 3 % of the expected frequency, to 0.02 Hz.
    static double notePitch(vst2::Adapter& plugin, int note, double expected)
    {
        AEffect* effect = plugin.getAeffect();
        constexpr int kFrames = 32768;
        std::vector<float> left(kFrames), right(kFrames);
        float* outputs[2] = {left.data(), right.data()};
        effect->processReplacing(effect, nullptr, outputs, kFrames); // past any start-up mute
        MidiEventBlock midi;
        midi.add(0, 0x90, note, 100);
        effect->dispatcher(effect, effProcessEvents, 0, 0, midi.events(), 0.0f);
        effect->processReplacing(effect, nullptr, outputs, 4096); // past the attack
        effect->processReplacing(effect, nullptr, outputs, kFrames);
        MidiEventBlock off;
        off.add(0, 0x80, note, 0);
        effect->dispatcher(effect, effProcessEvents, 0, 0, off.events(), 0.0f);
        std::vector<double> windowed(kFrames);
        for (int k = 0; k < kFrames; ++k)
            windowed[static_cast<std::size_t>(k)] =
                (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / kFrames)) * left[static_cast<std::size_t>(k)];
        const auto power = [&](double f) {
            const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi * f / 44100.0);
            std::complex<double> phase = 1.0, sum;
            for (double sample : windowed) {
                sum += sample * phase;
                phase *= turn;
            }
            return std::norm(sum);
        };
        double best = expected;
        for (double step : {0.5, 0.02}) {
            const double from = step == 0.5 ? expected * 0.97 : best - 0.5;
            const double to = step == 0.5 ? expected * 1.03 : best + 0.5;
            double bestPower = -1.0;
            for (double f = from; f <= to; f += step) {
                if (const double p = power(f); p > bestPower) {
                    bestPower = p;
                    best = f;
                }
            }
        }
        return best;
    }
    // A steady tone: no drift, vibrato, unison detune or arpeggio.
    static void steadyTone(vst2::Adapter& plugin)
    {
        for (int parameter : {kParamAnalog, kParamUnisonDetune, kParamVibratoInt, kParamMgLevel, kParamArpeggio})
            plugin.setParameter(parameter, 0.0f);
    }
    void showView(int view)
    {
        Editor().views().requestView(view);
        tick();
        ASSERT_EQ(Editor().views().getCurrentView(), view);
    }
};

} // namespace sorrel::test

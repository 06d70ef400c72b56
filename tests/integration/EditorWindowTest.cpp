// Sorrel.so's editor in a host window on a private X server: what it shows is the
// headless composite of the same state, and the pointer works it as a user does.
#include "tests/editor/EditorFixture.h"
#include "tests/support/SorrelModule.h"
#include "tests/support/XvfbDisplay.h"

#include "editor/layout/EditPanelLayout.h"
#include "plugin/records/ParameterIndices.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <thread>

namespace sorrel::test {
namespace {

using namespace std::chrono_literals;

constexpr double kRate = 44100.0;
constexpr VstInt32 kBlock = 512;

// Every test opens the editor of the loaded module inside a parent window.
class EditorWindow : public EditorTest {
protected:
    void SetUp() override
    {
        if (xvfb.display() == nullptr)
            GTEST_SKIP() << "Xvfb could not be started";
    }
    void TearDown() override
    {
        if (module && module->isOpen())
            module->dispatch(effEditClose);
        module.reset();
        unsetenv("SORREL_SCALE");
    }

    // Loads the module and opens its editor at the scale (SORREL_SCALE "1", "1.5" or
    // "2"; none: the editor chooses); the editor's child window.
    Window openModuleEditor(std::optional<toolkit::Scale> scale)
    {
        if (scale)
            setenv("SORREL_SCALE", scale->isWhole() ? std::to_string(scale->halves() / 2).c_str() : "1.5", 1);
        else
            unsetenv("SORREL_SCALE");
        const toolkit::Scale shown = scale.value_or(toolkit::Scale(1));
        module = loadSorrel();
        module->open(kRate, kBlock);
        EXPECT_EQ(hostRect(), std::make_pair(shown.deviceSize(792), shown.deviceSize(452)));
        parent = xvfb.makeParent(shown.deviceSize(792), shown.deviceSize(452));
        EXPECT_EQ(module->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        settle();
        return xvfb.firstChild(parent);
    }
    // A few ticks of the editor's own thread.
    static void settle() { std::this_thread::sleep_for(150ms); }

    // The width and height effEditGetRect answers.
    std::pair<int, int> hostRect() const
    {
        ERect* rect = nullptr;
        EXPECT_EQ(module->dispatch(effEditGetRect, 0, 0, &rect), 1);
        return {rect->right - rect->left, rect->bottom - rect->top};
    }
    // Pixels of the window that differ from the in-process editor's composite.
    std::size_t differenceFromHeadless(Window child, toolkit::Scale scale)
    {
        const auto shown = xvfb.capture(child, scale.deviceSize(792), scale.deviceSize(452));
        const auto expected = headlessComposite();
        EXPECT_EQ(shown.size(), expected.size());
        std::size_t different = 0;
        for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i)
            different += shown[i] != expected[i] ? 1 : 0;
        return different;
    }

    // The in-process editor's surface as 0xRRGGBB words.
    std::vector<std::uint32_t> headlessComposite() const
    {
        const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < surface.getDeviceHeight(); ++y)
            for (int x = 0; x < surface.getDeviceWidth(); ++x)
                pixels.push_back(surface.row(y)[x] & 0xFFFFFFu);
        return pixels;
    }

    void clickAt(int x, int y)
    {
        xvfb.moveTo(x, y);
        xvfb.button(true);
        settle();
        xvfb.button(false);
        settle();
    }
    float renderPeak(int blocks)
    {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        float peak = 0.0f;
        for (int block = 0; block < blocks; ++block) {
            module->processReplacing(outputs, kBlock);
            for (int i = 0; i < kBlock; ++i)
                peak = std::max(peak, std::fabs(left[static_cast<std::size_t>(i)]));
        }
        return peak;
    }
    std::vector<host::HostCall> moduleCalls(VstInt32 opcode) const
    {
        std::vector<host::HostCall> found;
        for (const host::HostCall& call : module->host().calls())
            if (call.opcode == opcode)
                found.push_back(call);
        return found;
    }

    XvfbDisplay xvfb;
    std::unique_ptr<host::VstPlugin> module;
    Window parent = 0;
};

class EditorWindowScale : public EditorWindow, public ::testing::WithParamInterface<double> {};

TEST_P(EditorWindowScale, TheChildWindowShowsTheHeadlessCompositeOfTheSameState)
{
    const toolkit::Scale scale = GetParam();
    const Window child = openModuleEditor(scale);
    ASSERT_NE(child, 0u);
    XWindowAttributes attributes{};
    XGetWindowAttributes(xvfb.display(), child, &attributes);
    EXPECT_EQ(attributes.width, scale.deviceSize(792));
    EXPECT_EQ(attributes.height, scale.deviceSize(452));

    open(scale); // the same fresh instance, in process on the headless platform
    EXPECT_EQ(differenceFromHeadless(child, scale), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorWindowScale, ::testing::Values(1.0, 1.5, 2.0));

TEST_F(EditorWindow, TheZoomMenuResizesTheOpenEditorThroughTheHost)
{
    openModuleEditor(std::nullopt); // the display does not say: 100 %
    // The context menu opens beside the click on the logo, at (614, 204); Zoom is its 14th
    // item, 173 pixels down past five items, two, three and three separators, and its
    // submenu opens beside it, "150 %" second.
    clickAt(610, 200);
    for (int x = 620; x < 880; x += 8) {
        xvfb.moveTo(x, 384);
        std::this_thread::sleep_for(10ms);
    }
    settle();
    xvfb.moveTo(880, 399);
    settle();
    xvfb.button(true);
    xvfb.button(false);
    settle();
    settle();

    const auto resized = moduleCalls(audioMasterSizeWindow);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].index, 1188);
    EXPECT_EQ(resized[0].value, 678);
    EXPECT_EQ(hostRect(), std::make_pair(1188, 678));
    // The host makes its window that size, as it granted.
    XResizeWindow(xvfb.display(), parent, 1188, 678);
    XSync(xvfb.display(), False);
    const Window child = xvfb.firstChild(parent);
    XWindowAttributes attributes{};
    XGetWindowAttributes(xvfb.display(), child, &attributes);
    EXPECT_EQ(attributes.width, 1188);
    EXPECT_EQ(attributes.height, 678);
    xvfb.moveTo(0, 1199); // no tool tip
    settle();
    open(toolkit::Scale(1.5));
    EXPECT_EQ(differenceFromHeadless(child, toolkit::Scale(1.5)), 0u);
}

TEST_F(EditorWindow, DraggingVolumeAutomatesTheHostAndHostValuesMoveTheKnob)
{
    openModuleEditor(toolkit::Scale(1));
    module->dispatch(effSetEditKnobMode, 0, 0); // circular, as a host may ask
    module->setParameter(kParamVolume, 0.1f);
    module->host().clearCalls();
    module->dispatch(effEditIdle);
    // The knob points at the pointer: around it clockwise from the lower left.
    const int path[][2] = {{46, 126}, {44, 120}, {46, 114}, {52, 111}, {58, 114}};
    xvfb.moveTo(path[0][0], path[0][1]);
    xvfb.button(true);
    for (const auto& point : path) {
        xvfb.moveTo(point[0], point[1]);
        std::this_thread::sleep_for(30ms);
    }
    xvfb.button(false);
    settle();

    const auto automated = moduleCalls(audioMasterAutomate);
    ASSERT_EQ(moduleCalls(audioMasterBeginEdit).size(), 1u);
    ASSERT_EQ(moduleCalls(audioMasterEndEdit).size(), 1u);
    ASSERT_GE(automated.size(), 2u);
    for (std::size_t i = 0; i < automated.size(); ++i) {
        EXPECT_EQ(automated[i].index, kParamVolume);
        if (i > 0) {
            EXPECT_GT(automated[i].opt, automated[i - 1].opt);
        }
    }
    EXPECT_FLOAT_EQ(module->getParameter(kParamVolume), automated.back().opt);
    EXPECT_GT(module->getParameter(kParamVolume), 0.3f);

    // The host moves it back: the knob shows it at the next tick (the pointer
    // leaves the knob first, taking its tip away).
    xvfb.moveTo(600, 30);
    settle();
    Window child = xvfb.firstChild(parent);
    const auto before = xvfb.capture(child, 792, 452);
    module->setParameter(kParamVolume, 0.0f);
    settle();
    const auto after = xvfb.capture(child, 792, 452);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            ++changed;
            const int x = static_cast<int>(i % 792), y = static_cast<int>(i / 792);
            EXPECT_TRUE(x >= 43 && x < 61 && y >= 111 && y < 129) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 0u);
}

TEST_F(EditorWindow, ALinearDragStartsFromTheValueTheHostSetJustBeforeThePress)
{
    openModuleEditor(toolkit::Scale(1));
    module->dispatch(effSetEditKnobMode, 0, 2);
    // No tick between the host's value and the press: the drag must still start from it.
    module->setParameter(kParamVolume, 0.1f);
    module->host().clearCalls();
    xvfb.moveTo(52, 126);
    xvfb.button(true);
    for (int step = 1; step <= 3; ++step) {
        xvfb.moveTo(52 + step, 126 - 4 * step);
        std::this_thread::sleep_for(30ms);
    }
    xvfb.button(false);
    settle();
    module->dispatch(effSetEditKnobMode, 0, 0);

    const auto automated = moduleCalls(audioMasterAutomate);
    ASSERT_GE(automated.size(), 2u);
    EXPECT_FLOAT_EQ(automated.front().opt, 0.1f);
    // Five steps of 1/1000 a pixel: twelve pixels up.
    EXPECT_NEAR(automated.back().opt, 0.16f, 1e-4f);
}

TEST_F(EditorWindow, AKeyClickSoundsAndAProgramSwitchChangesTheProgram)
{
    openModuleEditor(toolkit::Scale(1));
    renderPeak(20); // past the start-up mute
    xvfb.moveTo(97 + 300, 216 + 100);
    xvfb.button(true);
    settle();
    EXPECT_GT(renderPeak(4), 0.01f);
    xvfb.button(false);
    settle();
    renderPeak(200);
    EXPECT_LT(renderPeak(2), 1e-4f);

    clickAt(616 + 6, 112 + 10); // bank C
    clickAt(635 + 6, 151 + 10); // program 4
    EXPECT_EQ(module->dispatch(effGetProgram), 19);
}

TEST_F(EditorWindow, OpeningAndClosingWhileAudioAndAutomationRun)
{
    module = loadSorrel();
    module->open(kRate, kBlock);
    parent = xvfb.makeParent(792, 452);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        while (!stop.load())
            module->processReplacing(outputs, kBlock);
    });
    std::thread automation([&] {
        for (int step = 0; !stop.load(); ++step) {
            module->setParameter(step % 30, static_cast<float>(step % 100) / 100.0f);
            host::MidiEventList events;
            events.addNoteOn(0, 0, 40 + step % 40, 100);
            events.addNoteOff(0, 0, 40 + (step + 20) % 40);
            module->processEvents(events);
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int round = 0; round < 8; ++round) {
        EXPECT_EQ(module->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        std::this_thread::sleep_for(60ms);
        module->dispatch(effEditClose);
    }
    stop.store(true);
    audio.join();
    automation.join();
}

// The footer, the program list, the tip and learn, worked through the pointer
// and the host's MIDI on the module's own window.

TEST_F(EditorWindow, FooterStepsAndViewsAndTheListBrowsesAndWrites)
{
    openModuleEditor(toolkit::Scale(1));
    clickAt(34, 442); // program increment
    EXPECT_EQ(module->dispatch(effGetProgram), 1);
    clickAt(16, 442); // decrement
    EXPECT_EQ(module->dispatch(effGetProgram), 0);

    const Window child = xvfb.firstChild(parent);
    const auto main = xvfb.capture(child, 792, 452);
    clickAt(554, 429); // Edit view
    const auto edit = xvfb.capture(child, 792, 452);
    EXPECT_NE(main, edit);
    clickAt(493, 429); // Main again
    EXPECT_EQ(xvfb.capture(child, 792, 452), main);

    clickAt(676, 429); // program list
    clickAt(124 + 136 + 20, 36 + 5 * 17 + 8); // cell 13
    EXPECT_EQ(module->dispatch(effGetProgram), 13);
    module->setParameter(kParamVcfCutoff, 0.123f);
    clickAt(393 + 27, 178 + 5);              // the list's Write
    clickAt(124 + 20, 36 + 5 * 17 + 8);      // slot 5
    EXPECT_EQ(module->dispatch(effGetProgram), 13); // chosen, not played
    clickAt(564 + 27, 178 + 5);              // OK
    EXPECT_EQ(module->dispatch(effGetProgram), 5);
    EXPECT_FLOAT_EQ(module->getParameter(kParamVcfCutoff), 0.123f);
    clickAt(124 + 20, 36 + 0 * 17 + 8); // browsing again: program 0 plays
    EXPECT_EQ(module->dispatch(effGetProgram), 0);
    clickAt(124 + 20, 36 + 5 * 17 + 8);
    EXPECT_FLOAT_EQ(module->getParameter(kParamVcfCutoff), 0.123f); // slot 5 holds what was written
}

// The Edit view through the footer's button: every knob a host can automate rises
// from its minimum when dragged upwards (a tempo-synced rate knob moves its note
// multiple), and every toggle flips and flips back.
TEST_F(EditorWindow, EditPanelControlsSetTheirParametersThroughThePointer)
{
    namespace E = layout::editpanel;
    openModuleEditor(toolkit::Scale(1));
    clickAt(554, 429); // Edit view
    for (const layout::KnobPlace& knob : E::kKnobs) {
        if (!knob.automated)
            continue;
        SCOPED_TRACE(knob.parameter);
        const bool synced = knob.tempo.parameter >= 0 && module->getParameter(knob.tempo.syncParameter) >= 0.5f;
        const int parameter = synced ? knob.tempo.parameter : knob.parameter;
        clickAt(4, 4); // away, so that no tip stands over the next control
        module->setParameter(parameter, 0.0f);
        module->dispatch(effEditIdle);
        settle();
        const int x = knob.rect.x + knob.rect.width / 2, y = knob.rect.y + knob.rect.height / 2;
        xvfb.moveTo(x, y);
        xvfb.button(true);
        for (int up = 4; up <= 24; up += 4) {
            xvfb.moveTo(x, y - up);
            std::this_thread::sleep_for(30ms);
        }
        xvfb.button(false);
        settle();
        EXPECT_GT(module->getParameter(parameter), 0.05f);
    }
    for (const layout::SwitchPlace& toggle : E::kSwitches) {
        if (toggle.action != layout::SwitchAction::Toggle)
            continue;
        SCOPED_TRACE(toggle.parameter);
        clickAt(4, 4);
        const float before = module->getParameter(toggle.parameter);
        const int x = toggle.rect.x + toggle.rect.width / 2, y = toggle.rect.y + toggle.rect.height / 2;
        clickAt(x, y);
        EXPECT_NE(module->getParameter(toggle.parameter), before);
        clickAt(x, y);
        EXPECT_EQ(module->getParameter(toggle.parameter), before);
    }
}

TEST_F(EditorWindow, HoveringShowsTheTipAndLearnTakesTheHostsNextController)
{
    const Window child = openModuleEditor(toolkit::Scale(1));
    xvfb.moveTo(282, 120); // over Cutoff
    settle();
    open(1); // the same state in process, hovered the same way
    move(282, 120);
    tick();
    tick();
    const auto shown = xvfb.capture(child, 792, 452);
    const auto expected = headlessComposite();
    std::size_t different = 0;
    for (int y = 81; y < 81 + 24; ++y)
        for (int x = 273; x < 273 + 66; ++x)
            different += shown[static_cast<std::size_t>(y * 792 + x)] != expected[static_cast<std::size_t>(y * 792 + x)];
    EXPECT_EQ(different, 0u);
    EXPECT_NE(Editor().tip().line(0).find("Cutoff"), std::string::npos);
    const auto before = shown;
    module->setParameter(kParamVcfCutoff, 0.9f);
    settle();
    EXPECT_NE(xvfb.capture(child, 792, 452), before); // the tip follows the value

    // Learn on Volume from its menu: the second item under the knob.
    xvfb.moveTo(52, 120);
    xvfb.button(true, 3);
    xvfb.button(false, 3);
    settle();
    clickAt(43 + 20, 129 + 2 + 15 + 7);
    host::MidiEventList events;
    events.addControlChange(0, 0, 20, 64);
    module->processEvents(events);
    renderPeak(1);
    settle();
    events.clear();
    events.addControlChange(0, 0, 20, 127);
    module->processEvents(events);
    renderPeak(1);
    EXPECT_FLOAT_EQ(module->getParameter(kParamVolume), 1.0f);

    // Learning on Tune, closed before a controller came: nothing is learnt.
    const float tune = module->getParameter(kParamTune);
    xvfb.moveTo(91, 120);
    xvfb.button(true, 3);
    xvfb.button(false, 3);
    settle();
    clickAt(82 + 20, 129 + 2 + 15 + 7);
    module->dispatch(effEditClose);
    events.clear();
    events.addControlChange(0, 0, 20, 0);
    module->processEvents(events);
    renderPeak(1);
    EXPECT_EQ(module->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    settle();
    events.clear();
    events.addControlChange(0, 0, 20, 100);
    module->processEvents(events);
    renderPeak(1);
    EXPECT_FLOAT_EQ(module->getParameter(kParamTune), tune);
    EXPECT_NEAR(module->getParameter(kParamVolume), 100.0f / 127.0f, 0.01f);
}

} // namespace
} // namespace sorrel::test

// Typing into the Edit panel's LCD fields in a real X window: with the keyboard
// the window takes while a field edits, and with keys a host that keeps the
// keyboard forwards through effEditKeyDown. The editor runs in this process on
// the X11 platform, so that the test can open it on its Edit view.
#include "tests/editor/EditorFixture.h"
#include "tests/support/XvfbDisplay.h"

#include "editor/layout/EditPanelLayout.h"
#include "toolkit/platform/x11/Platform.h"
#include "plugin/records/ParameterIndices.h"

#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace sorrel::test {
namespace {

using namespace std::chrono_literals;
namespace E = sorrel::layout::editpanel;

constexpr int kUnisonField = 4;
constexpr VstIntPtr kHostKeyReturn = 19;
constexpr VstIntPtr kHostKeyEscape = 6;

class EditorFieldKeys : public EditorTest {
protected:
    void SetUp() override
    {
        if (xvfb.display() == nullptr)
            GTEST_SKIP() << "Xvfb could not be started";
        toolkit::setPlatform(&toolkit::x11::x11Platform());
        instances.push_back(std::make_unique<Instance>());
        effect = plugin().getAeffect();
        {
            std::lock_guard<system::Semaphore> guard(plugin().instrument().instanceLock());
            plugin().instrument().parameters().apply(kParamVoicesTotal, 1.0f, 0, plugin::Force::No); // room for unison voices
            plugin().instrument().parameters().apply(kParamVoicesUnison, 0.0f, 0, plugin::Force::No);
        }
        Editor().views().requestView(editor::FrameViews::kViewEdit);
        parent = xvfb.makeParent(792, 452);
        ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f), 1);
        settle();
    }
    void TearDown() override
    {
        if (effect != nullptr)
            effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
        instances.clear();
    }
    static void settle() { std::this_thread::sleep_for(150ms); }

    void doubleClickField(int f)
    {
        const auto& r = E::kTextFields[static_cast<std::size_t>(f)].rect;
        xvfb.moveTo(r.x + r.width / 2, r.y + r.height / 2);
        for (int click = 0; click < 2; ++click) {
            xvfb.button(true);
            xvfb.button(false);
        }
        settle();
    }
    void pressKey(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(xvfb.display(), symbol);
        XTestFakeKeyEvent(xvfb.display(), code, True, CurrentTime);
        XTestFakeKeyEvent(xvfb.display(), code, False, CurrentTime);
        XSync(xvfb.display(), False);
    }
    VstIntPtr hostKey(VstInt32 character, VstIntPtr virtualKey)
    {
        const VstIntPtr taken = effect->dispatcher(effect, effEditKeyDown, character, virtualKey, nullptr, 0.0f);
        effect->dispatcher(effect, effEditKeyUp, character, virtualKey, nullptr, 0.0f);
        return taken;
    }
    float unison() const { return plugin().getParameter(kParamVoicesUnison); }

    XvfbDisplay xvfb;
    AEffect* effect = nullptr;
    Window parent = 0;
};

TEST_F(EditorFieldKeys, AnEditingFieldTakesTheKeyboardAndEnterSetsTheCount)
{
    doubleClickField(kUnisonField);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(xvfb.display(), &focus, &revert);
    EXPECT_EQ(focus, xvfb.firstChild(parent));
    pressKey(XK_7);
    pressKey(XK_Return);
    settle();
    EXPECT_FLOAT_EQ(unison(), 0.4f);

    // Escape puts the field back; the keyboard goes back to the host.
    doubleClickField(kUnisonField);
    pressKey(XK_3);
    pressKey(XK_Escape);
    settle();
    EXPECT_FLOAT_EQ(unison(), 0.4f);
    XGetInputFocus(xvfb.display(), &focus, &revert);
    EXPECT_NE(focus, xvfb.firstChild(parent));
}

TEST_F(EditorFieldKeys, KeysAHostForwardsReachAnEditingFieldAndOnlyThen)
{
    EXPECT_EQ(hostKey('5', 0), 0); // no field edits: the host keeps its keys
    const auto& r = E::kTextFields[kUnisonField].rect;
    xvfb.moveTo(r.x + 2, r.y + 2);
    xvfb.button(true);
    xvfb.button(false);
    settle();
    EXPECT_EQ(hostKey(' ', 0), 0); // a field clicked, not editing: still the host's
    std::this_thread::sleep_for(500ms); // not a double click with the next ones
    doubleClickField(kUnisonField);
    // The host takes the keyboard back, as hosts that keep it do.
    XSetInputFocus(xvfb.display(), parent, RevertToParent, CurrentTime);
    XSync(xvfb.display(), False);
    EXPECT_EQ(hostKey('1', 0), 1);
    EXPECT_EQ(hostKey('2', 0), 1);
    EXPECT_EQ(hostKey(0, kHostKeyReturn), 1);
    settle();
    EXPECT_FLOAT_EQ(unison(), 11.0f / 15.0f);

    doubleClickField(kUnisonField);
    XSetInputFocus(xvfb.display(), parent, RevertToParent, CurrentTime);
    XSync(xvfb.display(), False);
    hostKey('4', 0);
    hostKey(0, kHostKeyEscape);
    settle();
    EXPECT_FLOAT_EQ(unison(), 11.0f / 15.0f);
    EXPECT_EQ(hostKey('5', 0), 0);
}

} // namespace
} // namespace sorrel::test

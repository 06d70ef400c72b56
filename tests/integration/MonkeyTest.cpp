// Sorrel.so's editor worked by a monkey: random pointer, wheel and key events from a
// fixed seed while audio plays, the editor closed and opened in between. Nothing may
// crash or make an X error the editor did not trap, and afterwards the window must
// show what the editor composes afresh: no layer may leave its pixels behind.
#include "tests/support/DataFolders.h"
#include "tests/support/SorrelModule.h"
#include "tests/support/XvfbDisplay.h"

#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace sorrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 792;
constexpr int kHeight = 452;
constexpr VstInt32 kBlock = 256;
constexpr int kEvents = 3000;
constexpr int kEventsPerOpening = 500;
// In the footer, on no control: a press there takes the keyboard focus from any field.
constexpr int kQuietX = 440;
constexpr int kQuietY = 440;
// The footer's List button.
constexpr int kListX = 676;
constexpr int kListY = 429;

std::atomic<int> untrappedErrors{0};

int countError(Display*, XErrorEvent*)
{
    ++untrappedErrors;
    return 0;
}

class Monkey {
public:
    Monkey(XvfbDisplay& xvfb, std::uint32_t seed) : xvfb_(xvfb), random_(seed) {}

    void act()
    {
        const int kind = pick(100);
        if (kind < 40) {
            // Now and then beyond the window, so that the pointer leaves it.
            xvfb_.moveTo(pick(kWidth + 100), pick(kHeight + 60));
        } else if (kind < 60) {
            click(1);
        } else if (kind < 66) {
            click(1);
            click(1);
        } else if (kind < 72) {
            click(3);
        } else if (kind < 82) {
            drag();
        } else if (kind < 90) {
            const unsigned wheel = pick(2) == 0 ? 4 : 5;
            for (int step = pick(4); step >= 0; --step) {
                xvfb_.button(true, wheel);
                xvfb_.button(false, wheel);
            }
        } else {
            constexpr std::array<KeySym, 14> keys = {XK_Return, XK_Escape, XK_Tab, XK_BackSpace, XK_Left, XK_Right,
                                                     XK_Up,     XK_Down,   XK_a,   XK_z,         XK_0,    XK_7,
                                                     XK_space,  XK_minus};
            key(keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))]);
        }
    }

    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(xvfb_.display(), symbol);
        XTestFakeKeyEvent(xvfb_.display(), code, True, CurrentTime);
        XTestFakeKeyEvent(xvfb_.display(), code, False, CurrentTime);
        XSync(xvfb_.display(), False);
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void click(unsigned button)
    {
        xvfb_.moveTo(pick(kWidth), pick(kHeight));
        xvfb_.button(true, button);
        if (pick(3) == 0) // a little jitter
            xvfb_.moveTo(pick(kWidth), pick(kHeight));
        xvfb_.button(false, button);
    }

    void drag()
    {
        int x = pick(kWidth), y = pick(kHeight);
        xvfb_.moveTo(x, y);
        xvfb_.button(true);
        for (int step = pick(12); step >= 0; --step) {
            x += pick(41) - 20;
            y += pick(41) - 20;
            xvfb_.moveTo(x, y);
            std::this_thread::sleep_for(1ms);
        }
        xvfb_.button(false);
    }

    XvfbDisplay& xvfb_;
    std::mt19937 random_;
};

TEST(EditorMonkey, RandomEventsLeaveNoErrorAndNoStalePixels)
{
    DataFolders folders;
    XvfbDisplay xvfb;
    if (xvfb.display() == nullptr)
        GTEST_SKIP() << "Xvfb could not be started";
    // Files the monkey saves land in the temporary folders, and the file dialogs are
    // the editor's own, which Escape closes.
    setenv("HOME", folders.base().c_str(), 1);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    const auto previous = XSetErrorHandler(countError);

    auto module = loadSorrel();
    module->open(44100.0, kBlock);
    const Window parent = xvfb.makeParent(kWidth, kHeight);
    const auto openEditor = [&] {
        EXPECT_EQ(module->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        std::this_thread::sleep_for(200ms);
    };
    // Whatever menu, message box or dialog is open goes, and so does any edit.
    Monkey monkey(xvfb, 27);
    const auto calmDown = [&] {
        for (int i = 0; i < 4; ++i) {
            monkey.key(XK_Escape);
            std::this_thread::sleep_for(60ms);
        }
    };

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        while (!stop.load()) {
            module->processReplacing(outputs, kBlock);
            std::this_thread::sleep_for(2ms);
        }
    });
    openEditor();
    for (int event = 1; event <= kEvents; ++event) {
        monkey.act();
        std::this_thread::sleep_for(event % 50 == 0 ? 30ms : 1ms);
        if (event % kEventsPerOpening == 0 && event < kEvents) {
            calmDown();
            module->dispatch(effEditClose);
            openEditor();
        }
    }
    calmDown();
    // The program list once more, opened and closed: the panel must come back whole.
    for (int press = 0; press < 2; ++press) {
        xvfb.moveTo(kListX, kListY);
        xvfb.button(true);
        xvfb.button(false);
        std::this_thread::sleep_for(200ms);
    }
    xvfb.moveTo(kQuietX, kQuietY);
    xvfb.button(true);
    xvfb.button(false);
    xvfb.moveTo(kWidth + 50, kHeight + 50); // the tip goes with the pointer
    stop.store(true);
    audio.join();
    std::this_thread::sleep_for(300ms);

    // What the window shows now, against what the editor draws when opened afresh in
    // the same state; a few looks at each, as a blinking display may be caught in
    // either phase.
    const auto looks = [&] {
        std::vector<std::vector<std::uint32_t>> taken;
        for (int look = 0; look < 4; ++look) {
            taken.push_back(xvfb.capture(xvfb.firstChild(parent), kWidth, kHeight));
            std::this_thread::sleep_for(150ms);
        }
        return taken;
    };
    const auto before = looks();
    module->dispatch(effEditClose);
    openEditor();
    const auto after = looks();
    std::size_t fewest = before.front().size();
    for (const auto& shown : before) {
        for (const auto& fresh : after) {
            std::size_t different = 0;
            for (std::size_t i = 0; i < std::min(shown.size(), fresh.size()); ++i)
                different += shown[i] != fresh[i] ? 1 : 0;
            fewest = std::min(fewest, different + (shown.size() != fresh.size() ? shown.size() : 0));
        }
    }
    EXPECT_EQ(fewest, 0u) << "pixels that differ from the editor's fresh composite";

    module->dispatch(effEditClose);
    module.reset();
    XSync(xvfb.display(), False);
    EXPECT_EQ(untrappedErrors.load(), 0);
    XSetErrorHandler(previous);
    setenv("PATH", path.c_str(), 1);
}

} // namespace
} // namespace sorrel::test

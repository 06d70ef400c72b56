// Keyboard focus: the window's key-focus holder gets keys in the toolkit's codes
// while it edits; otherwise the window passes the editing keys to the key router.
#include "tests/toolkit/support/RoutingProbes.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/core/KeyFocusListener.h"
#include "toolkit/core/KeyListener.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

// Logs each callback as "<name> <event>", with the code where one is given, and reports every key
// as handled.
class FocusProbe : public sorrel::toolkit::KeyFocusListener {
public:
    FocusProbe(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {}
    void onFocusGained(sorrel::toolkit::KeyFocus*, std::uint32_t, std::uint32_t) override { log_.push_back(name_ + " gained"); }
    void onFocusLost(sorrel::toolkit::KeyFocus*, std::uint32_t, std::uint32_t) override { log_.push_back(name_ + " lost"); }
    bool onFocusKeyDown(sorrel::toolkit::KeyFocus*, std::uint32_t code, std::uint32_t, sorrel::toolkit::Modifiers) override
    {
        log_.push_back(name_ + " down " + std::to_string(code));
        return true;
    }
    bool onFocusKeyUp(sorrel::toolkit::KeyFocus*, std::uint32_t code, std::uint32_t, sorrel::toolkit::Modifiers) override
    {
        log_.push_back(name_ + " up " + std::to_string(code));
        return true;
    }
    bool onFocusChar(sorrel::toolkit::KeyFocus*, std::uint32_t character, std::uint32_t) override
    {
        log_.push_back(name_ + " char " + std::to_string(character));
        return true;
    }

private:
    std::string name_;
    EventLog& log_;
};

// Logs the key router's calls to its listener and reports each character as handled.
class KeyProbe : public sorrel::toolkit::KeyListener {
public:
    explicit KeyProbe(EventLog& log) : log_(log) {}
    bool onChar(sorrel::toolkit::KeyRouter*, std::uint32_t code, std::uint32_t) override
    {
        log_.push_back("router char " + std::to_string(code));
        return true;
    }
    void onKeyFocus(sorrel::toolkit::KeyRouter*) override { log_.push_back("router focus"); }
    void onKeyFocusLost(sorrel::toolkit::KeyRouter*) override { log_.push_back("router lost"); }

private:
    EventLog& log_;
};

// Key-downs of kKeyDelete, Left, Right, Up and Down reach the holder as 127, 28, 29, 30 and 31.
// Letters keep their code, and key-ups are passed on too. Characters '.' and 127 pass, while 13
// and 200 are not passed on.
TEST(KeyFocus, TheHolderGetsKeysInToolkitCodes)
{
    EventLog log;
    FocusProbe a("a", log);
    WindowFixture fixture; // closes first, while its focus holder still exists
    ASSERT_TRUE(fixture.window.setKeyFocus(&a));
    EXPECT_TRUE(fixture.native().hasKeyboardFocus());
    struct Case {
        sorrel::toolkit::EventKind kind;
        std::uint32_t key;
        bool repeat;
        const char* logged; // nullptr: not passed on
    };
    const Case cases[] = {
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyDelete, false, "a down 127"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyLeft, false, "a down 28"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyRight, false, "a down 29"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyUp, false, "a down 30"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyDown, true, "a down 31"}, // a repeat defaults to a press
        {sorrel::toolkit::EventKind::KeyDown, 'A', false, "a down 65"},
        {sorrel::toolkit::EventKind::KeyUp, sorrel::toolkit::kKeyLeft, false, "a up 28"},
        {sorrel::toolkit::EventKind::Char, '.', false, "a char 46"},
        {sorrel::toolkit::EventKind::Char, 127, false, "a char 127"},
        {sorrel::toolkit::EventKind::Char, 13, false, nullptr},
        {sorrel::toolkit::EventKind::Char, 200, false, nullptr},
    };
    for (const Case& c : cases) {
        log.clear();
        fixture.key(c.kind, c.key, 0, c.repeat);
        // A null expectation means the log must stay empty.
        EXPECT_EQ(log, c.logged != nullptr ? EventLog{c.logged} : EventLog{}) << c.key;
    }
}

// Setting the same holder twice logs one "gained". Switching holders logs the old one's loss
// before the new one's gain. Releasing a listener that is not the holder changes nothing.
TEST(KeyFocus, FocusMovesBetweenHoldersAndCanBeKept)
{
    EventLog log;
    FocusProbe a("a", log);
    FocusProbe b("b", log);
    WindowFixture fixture;
    fixture.window.setKeyFocus(&a);
    fixture.window.setKeyFocus(&a); // already there
    fixture.window.setKeyFocus(&b);
    fixture.window.releaseKeyFocus(&a); // not the holder: nothing
    EXPECT_EQ(log, (EventLog{"a gained", "a lost", "b gained"}));
    EXPECT_TRUE(fixture.native().hasKeyboardFocus());

    // The window losing the keyboard keeps the holder (a host may take the
    // keyboard and forward the keys); getting it back changes nothing either.
    log.clear();
    // Releasing or retaking the native keyboard neither drops the holder nor calls it.
    fixture.native().releaseKeyboardFocus();
    EXPECT_EQ(fixture.window.getKeyFocus().getListener(), &b);
    fixture.native().takeKeyboardFocus();
    EXPECT_TRUE(log.empty());

    log.clear();
    // While keep-focus is set, releaseKeyFocus does nothing. Once it is cleared, a null release
    // drops whichever listener holds focus and releases the native keyboard.
    fixture.window.getKeyFocus().setKeepFocus(true);
    fixture.window.releaseKeyFocus(&b);
    EXPECT_TRUE(log.empty());
    fixture.window.getKeyFocus().setKeepFocus(false);
    fixture.window.releaseKeyFocus(nullptr);
    EXPECT_EQ(log, (EventLog{"b lost"}));
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    EXPECT_EQ(fixture.window.getKeyFocus().getListener(), nullptr);
}

TEST(KeyFocus, AHolderNeedNotTakeTheKeyboard)
{
    EventLog log;
    FocusProbe a("a", log);
    WindowFixture fixture;
    // With false, a becomes the holder without the native keyboard. Calling again with true takes
    // the keyboard, and the log shows no second "gained".
    ASSERT_TRUE(fixture.window.setKeyFocus(&a, false));
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyUp); // keys the window gets still reach it
    ASSERT_TRUE(fixture.window.setKeyFocus(&a, true)); // now it edits
    EXPECT_TRUE(fixture.native().hasKeyboardFocus());
    fixture.window.releaseKeyFocus(&a);
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    EXPECT_EQ(log, (EventLog{"a gained", "a down 30", "a lost"}));
}

// With no holder, the router gets key-downs of Left, Back and Delete as 37, 8 and 46. Other
// key-downs and all key-ups are dropped. A character passes unless it is 8, already sent with its
// key-down, or '.', whose 46 would read as Delete.
TEST(KeyFocus, WithoutAHolderTheRouterGetsTheEditingKeys)
{
    EventLog log;
    KeyProbe probe(log);
    WindowFixture fixture;
    sorrel::toolkit::KeyRouter::get()->setFocus(&probe);
    // Setting the same listener again only writes a notice to the fixture's log.
    sorrel::toolkit::KeyRouter::get()->setFocus(&probe);
    EXPECT_TRUE(fixture.logged("CMoxKey::SetFocus() - already focused."));
    struct Case {
        sorrel::toolkit::EventKind kind;
        std::uint32_t key;
        const char* logged;
    };
    const Case cases[] = {
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyLeft, "router char 37"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyBack, "router char 8"},
        {sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyDelete, "router char 46"},
        {sorrel::toolkit::EventKind::KeyDown, 'A', nullptr},
        {sorrel::toolkit::EventKind::KeyUp, sorrel::toolkit::kKeyLeft, nullptr},
        {sorrel::toolkit::EventKind::Char, 'a', "router char 97"},
        {sorrel::toolkit::EventKind::Char, 8, nullptr},   // came with its key-down
        {sorrel::toolkit::EventKind::Char, '.', nullptr}, // would read as Delete
    };
    for (const Case& c : cases) {
        log.clear();
        fixture.key(c.kind, c.key);
        EXPECT_EQ(log, c.logged != nullptr ? EventLog{c.logged} : EventLog{}) << c.key;
    }
    EXPECT_FALSE(fixture.native().hasKeyboardFocus()); // the router never takes the keyboard
    log.clear();
    // The listener is told of the loss, and after it character returns false.
    sorrel::toolkit::KeyRouter::get()->notifyFocusLost();
    EXPECT_EQ(log, (EventLog{"router lost"}));
    EXPECT_FALSE(sorrel::toolkit::KeyRouter::get()->character('x', 0));
}

} // namespace

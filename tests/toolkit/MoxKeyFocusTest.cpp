// Keyboard focus: the window's key-focus holder gets keys in the toolkit's codes
// while it edits; otherwise the window passes the editing keys to the key router.
#include "tests/toolkit/support/RoutingProbes.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/core/MoxKeyFocusListener.h"
#include "toolkit/core/MoxKeyListener.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

// It logs each callback with its name and returns true from the key callbacks, so every key that
// reaches it counts as handled.
class FocusProbe : public CMoxKeyFocusListener {
public:
    FocusProbe(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {}
    void OnFocusGained(CMoxKeyFocus*, std::uint32_t, std::uint32_t) override { log_.push_back(name_ + " gained"); }
    void OnFocusLost(CMoxKeyFocus*, std::uint32_t, std::uint32_t) override { log_.push_back(name_ + " lost"); }
    bool OnFocusKeyDown(CMoxKeyFocus*, std::uint32_t code, std::uint32_t, MoxModifiers) override
    {
        log_.push_back(name_ + " down " + std::to_string(code));
        return true;
    }
    bool OnFocusKeyUp(CMoxKeyFocus*, std::uint32_t code, std::uint32_t, MoxModifiers) override
    {
        log_.push_back(name_ + " up " + std::to_string(code));
        return true;
    }
    bool OnFocusChar(CMoxKeyFocus*, std::uint32_t character, std::uint32_t) override
    {
        log_.push_back(name_ + " char " + std::to_string(character));
        return true;
    }

private:
    std::string name_;
    EventLog& log_;
};

// It stands in for the key router's listener and logs what the router passes to it.
class KeyProbe : public CMoxKeyListener {
public:
    explicit KeyProbe(EventLog& log) : log_(log) {}
    bool OnChar(CMoxKey*, std::uint32_t code, std::uint32_t) override
    {
        log_.push_back("router char " + std::to_string(code));
        return true;
    }
    void OnKeyFocus(CMoxKey*) override { log_.push_back("router focus"); }
    void OnKeyFocusLost(CMoxKey*) override { log_.push_back("router lost"); }

private:
    EventLog& log_;
};

TEST(MoxKeyFocus, TheHolderGetsKeysInToolkitCodes)
{
    EventLog log;
    FocusProbe a("a", log);
    WindowFixture fixture; // closes first, while its focus holder still exists
    // Setting a holder the default way makes the native window take the keyboard.
    ASSERT_TRUE(fixture.window.SetKeyFocus(&a));
    EXPECT_TRUE(fixture.Native().HasKeyboardFocus());
    struct Case {
        MoxEventKind kind;
        std::uint32_t key;
        bool repeat;
        const char* logged; // nullptr: not passed on
    };
    // The arrow keys and Delete arrive as 28 to 31 and 127, and a letter as its own code; Char
    // events for '.' and 127 are passed on, and those for 13 and 200 are not.
    const Case cases[] = {
        {MoxEventKind::KeyDown, kMoxKeyDelete, false, "a down 127"},
        {MoxEventKind::KeyDown, kMoxKeyLeft, false, "a down 28"},
        {MoxEventKind::KeyDown, kMoxKeyRight, false, "a down 29"},
        {MoxEventKind::KeyDown, kMoxKeyUp, false, "a down 30"},
        {MoxEventKind::KeyDown, kMoxKeyDown, true, "a down 31"}, // a repeat defaults to a press
        {MoxEventKind::KeyDown, 'A', false, "a down 65"},
        {MoxEventKind::KeyUp, kMoxKeyLeft, false, "a up 28"},
        {MoxEventKind::Char, '.', false, "a char 46"},
        {MoxEventKind::Char, 127, false, "a char 127"},
        {MoxEventKind::Char, 13, false, nullptr},
        {MoxEventKind::Char, 200, false, nullptr},
    };
    for (const Case& c : cases) {
        log.clear();
        fixture.Key(c.kind, c.key, 0, c.repeat);
        EXPECT_EQ(log, c.logged != nullptr ? EventLog{c.logged} : EventLog{}) << c.key;
    }
}

TEST(MoxKeyFocus, FocusMovesBetweenHoldersAndCanBeKept)
{
    EventLog log;
    FocusProbe a("a", log);
    FocusProbe b("b", log);
    WindowFixture fixture;
    fixture.window.SetKeyFocus(&a);
    // Setting the holder it already has logs nothing, so the log shows a single "a gained".
    fixture.window.SetKeyFocus(&a); // already there
    fixture.window.SetKeyFocus(&b);
    fixture.window.ReleaseKeyFocus(&a); // not the holder: nothing
    EXPECT_EQ(log, (EventLog{"a gained", "a lost", "b gained"}));
    EXPECT_TRUE(fixture.Native().HasKeyboardFocus());

    // The window losing the keyboard keeps the holder (a host may take the
    // keyboard and forward the keys); getting it back changes nothing either.
    log.clear();
    // The holder is kept through the loss and the regain of the native keyboard, and neither one
    // logs a callback.
    fixture.Native().ReleaseKeyboardFocus();
    EXPECT_EQ(fixture.window.GetKeyFocus().GetListener(), &b);
    fixture.Native().TakeKeyboardFocus();
    EXPECT_TRUE(log.empty());

    log.clear();
    // While keep focus is on, releasing the holder does nothing.
    fixture.window.GetKeyFocus().SetKeepFocus(true);
    fixture.window.ReleaseKeyFocus(&b);
    EXPECT_TRUE(log.empty());
    fixture.window.GetKeyFocus().SetKeepFocus(false);
    // A null release drops whichever holder is set, here b, and the native window gives the
    // keyboard back.
    fixture.window.ReleaseKeyFocus(nullptr);
    EXPECT_EQ(log, (EventLog{"b lost"}));
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus());
    EXPECT_EQ(fixture.window.GetKeyFocus().GetListener(), nullptr);
}

TEST(MoxKeyFocus, AHolderNeedNotTakeTheKeyboard)
{
    EventLog log;
    FocusProbe a("a", log);
    WindowFixture fixture;
    // False sets the holder without taking the native keyboard.
    ASSERT_TRUE(fixture.window.SetKeyFocus(&a, false));
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus());
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyUp); // keys the window gets still reach it
    // Asking again with true for the same holder takes the keyboard and logs no second "gained".
    ASSERT_TRUE(fixture.window.SetKeyFocus(&a, true)); // now it edits
    EXPECT_TRUE(fixture.Native().HasKeyboardFocus());
    fixture.window.ReleaseKeyFocus(&a);
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus());
    EXPECT_EQ(log, (EventLog{"a gained", "a down 30", "a lost"}));
}

TEST(MoxKeyFocus, WithoutAHolderTheRouterGetsTheEditingKeys)
{
    EventLog log;
    KeyProbe probe(log);
    WindowFixture fixture;
    // The second SetFocus with the same listener only logs and changes nothing.
    CMoxKey::Get()->SetFocus(&probe);
    CMoxKey::Get()->SetFocus(&probe);
    EXPECT_TRUE(fixture.Logged("CMoxKey::SetFocus() - already focused."));
    struct Case {
        MoxEventKind kind;
        std::uint32_t key;
        const char* logged;
    };
    // With no holder, KeyDown for Left, Back and Delete reaches the router as 37, 8 and 46, other
    // codes than a holder gets; a letter comes through only as a Char event.
    const Case cases[] = {
        {MoxEventKind::KeyDown, kMoxKeyLeft, "router char 37"},
        {MoxEventKind::KeyDown, kMoxKeyBack, "router char 8"},
        {MoxEventKind::KeyDown, kMoxKeyDelete, "router char 46"},
        {MoxEventKind::KeyDown, 'A', nullptr},
        {MoxEventKind::KeyUp, kMoxKeyLeft, nullptr},
        {MoxEventKind::Char, 'a', "router char 97"},
        {MoxEventKind::Char, 8, nullptr},   // came with its key-down
        {MoxEventKind::Char, '.', nullptr}, // would read as Delete
    };
    for (const Case& c : cases) {
        log.clear();
        fixture.Key(c.kind, c.key);
        EXPECT_EQ(log, c.logged != nullptr ? EventLog{c.logged} : EventLog{}) << c.key;
    }
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus()); // the router never takes the keyboard
    log.clear();
    // Losing focus tells the listener, and after that the test expects Char to go unhandled.
    CMoxKey::Get()->NotifyFocusLost();
    EXPECT_EQ(log, (EventLog{"router lost"}));
    EXPECT_FALSE(CMoxKey::Get()->Char('x', 0));
}

} // namespace

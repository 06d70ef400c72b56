// Popup menus, message boxes, the clipboard, file dialogs with their list
// filter, the recursive mutex and the log, on the headless platform.
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/platform/MoxClipboard.h"
#include "toolkit/platform/MoxFileDialogListener.h"
#include "toolkit/platform/MoxFolderListing.h"
#include "toolkit/platform/MoxMessageBox.h"
#include "toolkit/platform/MoxOpenFileDialog.h"
#include "toolkit/platform/MoxPopupMenu.h"
#include "toolkit/platform/MoxSaveFileDialog.h"
#include "toolkit/platform/posix/MoxMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sorrel::test;

namespace {

TEST(MoxPopupMenu, ShowAnswersTheCommandMinusOne)
{
    ToolkitFixture toolkit;
    CMoxPopupMenu menu;
    // Before create, Show answers 0 and shows nothing, and items cannot be inserted.
    EXPECT_EQ(menu.Show(5, 5, nullptr), 0); // no menu: nothing shown
    EXPECT_TRUE(toolkit.platform.ShownMenus().empty());
    EXPECT_FALSE(menu.InsertItem(0, 1, "x", 0));

    ASSERT_TRUE(menu.create());
    // A second create fails and is logged.
    EXPECT_FALSE(menu.create());
    EXPECT_TRUE(toolkit.Logged("CMoxPopupMenu::Create() - "));
    // Position 5 lies past the end, so Paste lands last; the order ends as First, Copy, separator,
    // Paste.
    menu.InsertItem(0, 10, "Copy", 0);
    menu.InsertItem(5, 11, "Paste", CMoxPopupMenu::kDisabled);
    menu.InsertItem(1, 0, "-", CMoxPopupMenu::kSeparator);
    menu.InsertItem(0, 12, "First", 0);
    ASSERT_EQ(menu.GetItemCount(), 4);
    EXPECT_EQ(menu.Items()[0].text, "First");
    EXPECT_TRUE(menu.Items()[2].separator);
    EXPECT_TRUE(menu.Items()[3].disabled);
    // Index 1 is now Copy, and index 4 lies past the four items.
    EXPECT_TRUE(menu.SetItemText(1, "Copy it"));
    EXPECT_TRUE(menu.CheckItem(1, true));
    EXPECT_FALSE(menu.EnableItem(4, true));

    struct Case {
        int queued; // 0: nothing queued
        int expected;
    };
    // Show answers the chosen command minus one, 10 giving 9; the test expects -1 when nothing is
    // queued, when the queued command 11 is disabled, and when 99 is no command in the menu.
    for (const Case c : {Case{10, 9}, Case{0, -1}, Case{11, -1}, Case{99, -1}}) {
        if (c.queued != 0)
            toolkit.platform.QueueMenuChoice(c.queued);
        EXPECT_EQ(menu.Show(5, 6, nullptr), c.expected) << c.queued;
    }
    // Enabling index 3, which is Paste, lets the queued 11 through as 10.
    EXPECT_TRUE(menu.EnableItem(3, true));
    toolkit.platform.QueueMenuChoice(11);
    EXPECT_EQ(menu.Show(5, 6, nullptr), 10);
    EXPECT_EQ(toolkit.platform.ShownMenus().back().items[1].text, "Copy it");
    EXPECT_TRUE(toolkit.platform.ShownMenus().back().items[1].checked);

    // Destroy returns the menu to its state before create: Show answers 0 again and create
    // succeeds.
    menu.Destroy();
    EXPECT_EQ(menu.Show(5, 6, nullptr), 0);
    EXPECT_TRUE(menu.create());
}

TEST(MoxMessageBox, MapsButtonsIconsAndAnswers)
{
    ToolkitFixture toolkit;
    struct Case {
        int buttons;
        int icon;
        CMoxPlatform::MessageAnswer answer;
        CMoxPlatform::MessageButtons shownButtons;
        CMoxPlatform::MessageIcon shownIcon;
        int result;
    };
    // Ok and Yes answer 1, Cancel and No answer 2; an unknown button value of 7 and an icon value
    // of 1 are shown as Ok with no icon.
    const Case cases[] = {
        {kMoxOk, kMoxNoIcon, CMoxPlatform::kAnswerOk, CMoxPlatform::kOk, CMoxPlatform::kNoIcon, 1},
        {kMoxOkCancel, kMoxIconWarning, CMoxPlatform::kAnswerCancel, CMoxPlatform::kOkCancel, CMoxPlatform::kWarning, 2},
        {kMoxYesNo, kMoxIconInformation, CMoxPlatform::kAnswerYes, CMoxPlatform::kYesNo, CMoxPlatform::kInformation, 1},
        {kMoxYesNo, kMoxIconError, CMoxPlatform::kAnswerNo, CMoxPlatform::kYesNo, CMoxPlatform::kError, 2},
        {7, 1, CMoxPlatform::kAnswerOk, CMoxPlatform::kOk, CMoxPlatform::kNoIcon, 1},
    };
    for (const Case& c : cases) {
        toolkit.platform.QueueMessageAnswer(c.answer);
        EXPECT_EQ(MoxShowMessage("text", "caption", nullptr, c.buttons, c.icon), c.result);
        EXPECT_EQ(toolkit.platform.ShownMessages().back().buttons, c.shownButtons);
        EXPECT_EQ(toolkit.platform.ShownMessages().back().icon, c.shownIcon);
    }
}

TEST(MoxClipboard, KeepsDataByFormatName)
{
    ToolkitFixture toolkit;
    // The same name gives the same format, another name gives a different one, and an empty name
    // gives 0.
    const unsigned format = CMoxClipboard::RegisterFormat("QTRN");
    EXPECT_EQ(CMoxClipboard::RegisterFormat("QTRN"), format);
    EXPECT_NE(CMoxClipboard::RegisterFormat("Other"), format);
    EXPECT_EQ(CMoxClipboard::RegisterFormat(""), 0u);

    const char data[] = "program";
    char read[8] = {};
    {
        CMoxClipboard clipboard;
        // SetData fails before Open, and a second Open fails while the clipboard is already open.
        EXPECT_FALSE(clipboard.SetData(format, data, sizeof data)); // not open
        ASSERT_TRUE(clipboard.Open(nullptr));
        EXPECT_FALSE(clipboard.Open(nullptr));
        EXPECT_TRUE(clipboard.empty());
        EXPECT_FALSE(clipboard.IsFormatAvailable(format));
        EXPECT_FALSE(clipboard.GetData(format, read, sizeof read));
        EXPECT_TRUE(clipboard.SetData(format, data, sizeof data));
        // 12345 was never handed out by RegisterFormat, so the clipboard refuses it.
        EXPECT_FALSE(clipboard.SetData(12345, data, sizeof data)); // never registered
        EXPECT_TRUE(clipboard.Close());
        EXPECT_FALSE(clipboard.Close());
    }
    // What was put there outlives the clipboard object.
    CMoxClipboard clipboard;
    ASSERT_TRUE(clipboard.Open(nullptr));
    EXPECT_TRUE(clipboard.IsFormatAvailable(format));
    EXPECT_FALSE(clipboard.IsFormatAvailable(CMoxClipboard::RegisterFormat("Other")));
    EXPECT_TRUE(clipboard.GetData(format, read, sizeof read));
    EXPECT_STREQ(read, "program");
    char tooMuch[9] = {};
    // The clipboard holds 8 bytes, "program" with its NUL, so asking for 9 fails and is logged.
    EXPECT_FALSE(clipboard.GetData(format, tooMuch, sizeof tooMuch)); // holds fewer bytes
    EXPECT_TRUE(toolkit.Logged("CMoxClipboard::GetData() - "));
    clipboard.Close();
}

// Records the dialog's calls; refuses every name that starts with "bad".
class RecordingListener : public CMoxFileDialogListener {
public:
    void OnFileChosen(CMoxFileDialog* dialog, int result, std::intptr_t userValue) override
    {
        char path[64] = {};
        // The file name is read back from the dialog into a 64-byte buffer for the log entry.
        dialog->GetFileName(path, sizeof path);
        calls.push_back("chosen " + std::to_string(result) + " " + path + " " + std::to_string(userValue));
    }
    void OnDialogDone(CMoxFileDialog* dialog, std::intptr_t userValue) override
    {
        calls.push_back("done " + std::to_string(userValue));
        if (ownsDialogs)
            CMoxFileDialogListener::OnDialogDone(dialog, userValue); // deletes it
    }
    bool FilterItem(CMoxFileDialog*, const char* path, bool folder, std::intptr_t) override
    {
        offered.push_back(std::string(path) + (folder ? "/" : ""));
        // Any path containing "/bad" is refused; all others are kept.
        return std::string(path).find("/bad") == std::string::npos;
    }
    // When true, OnDialogDone passes on to the base, which deletes the dialog; the listing test
    // sets it false because its dialogs live on the stack.
    bool ownsDialogs = true;
    std::vector<std::string> calls;
    std::vector<std::string> offered;
};

TEST(MoxFileDialog, ReportsTheChoiceAndLetsTheListenerDeleteIt)
{
    ToolkitFixture toolkit;
    RecordingListener listener;
    // The queued answer chooses /data/a.fxb in folder /data with an empty listing.
    toolkit.platform.QueueFileDialog({{MoxFileDialogAnswer::Chosen, "/data/a.fxb", 0, ""}, "/data", {}});
    // Dialogs that reach OnDialogDone are made with new, since that call deletes them through the
    // listener.
    auto* open = new CMoxOpenFileDialog;
    ASSERT_TRUE(open->Prepare(nullptr, &listener, 7));
    // The 300-character title reaches the request cut to kMaxTitleLength.
    open->SetTitle(std::string(300, 't').c_str());
    open->AddFilter("Sorrel Bank (*.fxb)", "*.*");
    // The request's file name is empty for the open dialog, so this name is not passed on.
    open->SetFileName("ignored");
    EXPECT_TRUE(open->GetOneFile());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"chosen 1 /data/a.fxb 7", "done 7"}));
    const MoxFileDialogRequest& request = toolkit.platform.DialogRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.mustExist);
    EXPECT_EQ(request.title.size(), CMoxFileDialog::kMaxTitleLength);
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Sorrel Bank (*.fxb)", "*.*"}));
    EXPECT_EQ(request.fileName, "");

    listener.calls.clear();
    // With nothing queued the dialog counts as cancelled: the listener hears only done, which
    // deletes it.
    auto* save = new CMoxSaveFileDialog; // cancelled: only done
    save->Prepare(nullptr, &listener, 3);
    save->SetFileName("Untitled Bank");
    EXPECT_TRUE(save->GetOneFile());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"done 3"}));
    EXPECT_TRUE(toolkit.platform.DialogRequests().back().overwritePrompt);
    EXPECT_EQ(toolkit.platform.DialogRequests().back().fileName, "Untitled Bank");

    listener.calls.clear();
    toolkit.platform.QueueFileDialog({{MoxFileDialogAnswer::Failed, "", 0, "no dialog program"}, "", {}});
    // A failed dialog calls neither listener method, so this dialog on the stack is never deleted
    // by the listener.
    CMoxSaveFileDialog failing;
    failing.Prepare(nullptr, &listener, 0);
    EXPECT_FALSE(failing.GetOneFile());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(toolkit.Logged("CMoxSaveFileDialog::GetOneFile() - Failed to call GetSaveFileName()."));
    char path[4];
    // Nothing was chosen, so GetFileName has no name to give.
    EXPECT_FALSE(failing.GetFileName(path, sizeof path));
}

TEST(MoxFileDialog, ListFilterAsksTheListenerAboutFoldersAndFiles)
{
    ToolkitFixture toolkit;
    const std::vector<MoxDialogItem> listing = {
        {"good.fxb", false, true, false},  {"bad.fxb", false, true, false}, {"sub", true, true, false},
        {"badsub", true, true, false},     {"Network", true, false, false}, // not on disk: goes
        {"archive.zip", true, true, true}, // folder and file: stays unasked
    };
    struct Case {
        bool withListener;
        bool filtering;
        std::vector<std::string> listed;
    };
    // The listener drops the two "bad" items, and Network goes whenever filtering is on; without a
    // listener the bad items stay, and with filtering off every item stays.
    const Case cases[] = {
        {true, true, {"good.fxb", "sub", "archive.zip"}},
        {false, true, {"good.fxb", "bad.fxb", "sub", "badsub", "archive.zip"}}, // no listener keeps them
        {true, false, {"good.fxb", "bad.fxb", "sub", "badsub", "Network", "archive.zip"}},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        listener.ownsDialogs = false;
        toolkit.platform.QueueFileDialog({{}, "/music", listing});
        CMoxOpenFileDialog dialog;
        dialog.Prepare(nullptr, c.withListener ? &listener : nullptr, 0);
        dialog.SetFiltering(c.filtering);
        dialog.GetOneFile();
        std::vector<std::string> listed;
        for (const MoxDialogItem& item : toolkit.platform.ListedItems().back())
            listed.push_back(item.name);
        EXPECT_EQ(listed, c.listed);
        if (c.withListener && c.filtering) {
            // The listener gets full paths in the listing's folder and marks folders with "/";
            // Network and archive.zip are never offered to it.
            EXPECT_EQ(listener.offered,
                      (std::vector<std::string>{"/music/good.fxb", "/music/bad.fxb", "/music/sub/", "/music/badsub/"}));
        }
    }
}

TEST(MoxFolderListing, PatternsAndPaths)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } patterns[] = {
        {"Bank.FXB", "*.fxb", true},       {"bank.fxp", "*.fxb;*.fxp", true}, {"bank.fxb.txt", "*.fxb", false},
        {"README", "*.*", true},           {"README", "", true},              {"a1.fxb", "a?.fxb", true},
        {"a12.fxb", "a?.fxb", false},      {"x.fxb", "*.fxp", false},
    };
    // Matching ignores case, takes several patterns split by ';', lets an empty pattern match
    // everything, and lets '?' stand for exactly one character.
    for (const auto& each : patterns)
        EXPECT_EQ(CMoxFolderListing::Matches(each.name, each.patterns), each.matches) << each.name << " " << each.patterns;
    EXPECT_EQ(CMoxFolderListing::Join("/home/user", "banks/a.fxb"), "/home/user/banks/a.fxb");
    // ".." drops the last part of the path and stops at the root, and an absolute second path
    // replaces the first.
    EXPECT_EQ(CMoxFolderListing::Join("/home/user", ".."), "/home");
    EXPECT_EQ(CMoxFolderListing::Join("/", ".."), "/");
    EXPECT_EQ(CMoxFolderListing::Join("/home/user", "/tmp/b.fxb"), "/tmp/b.fxb");
    // An unreadable folder lists only the way up.
    const CMoxFolderListing missing = CMoxFolderListing::read("/nonexistent/folder", "*", nullptr);
    EXPECT_EQ(missing.folders, std::vector<std::string>{".."});
    EXPECT_TRUE(missing.files.empty());
}

TEST(MoxMutex, TheHolderMayTakeItAgain)
{
    CMoxMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    // The holding thread may lock again, and it must unlock once for each lock.
    ASSERT_TRUE(mutex.Lock());
    std::atomic<bool> taken{false};
    std::thread other([&] {
        mutex.Lock();
        taken = true;
        mutex.Unlock();
    });
    // The pause gives the other thread time to block on the lock, so the check that it has not
    // taken it means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken);
    mutex.Unlock();
    EXPECT_FALSE(taken); // still held once
    mutex.Unlock();
    // The last unlock lets the other thread in, and join waits for it to set the flag.
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace

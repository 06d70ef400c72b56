// Popup menus, message boxes, the clipboard, file dialogs with their list
// filter and the log, on the headless platform.
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/platform/Clipboard.h"
#include "toolkit/platform/FileDialogListener.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/OpenFileDialog.h"
#include "toolkit/platform/PopupMenu.h"
#include "toolkit/platform/SaveFileDialog.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

// A menu exists only between create() and destroy(). Before create(), show() answers 0 and leaves
// no record on the headless platform, and insertItem() fails. Once created, show() returns the
// chosen command id minus one.
TEST(PopupMenu, ShowAnswersTheCommandMinusOne)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::PopupMenu menu;
    EXPECT_EQ(menu.show(5, 5, nullptr), 0); // no menu: nothing shown
    EXPECT_TRUE(toolkit.platform.shownMenus().empty());
    EXPECT_FALSE(menu.insertItem(0, 1, "x", 0));

    ASSERT_TRUE(menu.create());
    // A second create() on a live menu fails and writes a log line with the shown prefix.
    EXPECT_FALSE(menu.create());
    EXPECT_TRUE(toolkit.logged("CMoxPopupMenu::Create() - "));
    // An index past the end appends. "Copy" goes in at 0, "Paste" at 5 lands after it because the
    // list holds one item, the separator goes in at 1, and "First" at 0 pushes the rest down. The
    // result is First, Copy, separator, Paste.
    menu.insertItem(0, 10, "Copy", 0);
    menu.insertItem(5, 11, "Paste", sorrel::toolkit::PopupMenu::kDisabled);
    menu.insertItem(1, 0, "-", sorrel::toolkit::PopupMenu::kSeparator);
    menu.insertItem(0, 12, "First", 0);
    ASSERT_EQ(menu.getItemCount(), 4);
    EXPECT_EQ(menu.items()[0].text, "First");
    EXPECT_TRUE(menu.items()[2].separator);
    EXPECT_TRUE(menu.items()[3].disabled);
    // Indexes count in the final order, so index 1 is "Copy".
    EXPECT_TRUE(menu.setItemText(1, "Copy it"));
    EXPECT_TRUE(menu.checkItem(1, true));
    // Index 4 is one past the four items, so enableItem() fails.
    EXPECT_FALSE(menu.enableItem(4, true));

    struct Case {
        int queued; // 0: nothing queued
        int expected;
    };
    // Command 10 is "Copy" and comes back as 9. With nothing queued the answer is -1. Command 11
    // is the disabled "Paste" and 99 matches no item, and both also give -1.
    for (const Case c : {Case{10, 9}, Case{0, -1}, Case{11, -1}, Case{99, -1}}) {
        if (c.queued != 0)
            toolkit.platform.queueMenuChoice(c.queued);
        EXPECT_EQ(menu.show(5, 6, nullptr), c.expected) << c.queued;
    }
    // Index 3 is "Paste"; once it is enabled, choosing its command 11 answers 10.
    EXPECT_TRUE(menu.enableItem(3, true));
    toolkit.platform.queueMenuChoice(11);
    EXPECT_EQ(menu.show(5, 6, nullptr), 10);
    // The platform records each shown menu, so the text and check mark set earlier on index 1
    // appear in the last one shown.
    EXPECT_EQ(toolkit.platform.shownMenus().back().items[1].text, "Copy it");
    EXPECT_TRUE(toolkit.platform.shownMenus().back().items[1].checked);

    // After destroy(), show() answers 0 again, and create() works anew on the same object.
    menu.destroy();
    EXPECT_EQ(menu.show(5, 6, nullptr), 0);
    EXPECT_TRUE(menu.create());
}

// Each case queues the platform's answer and checks how the toolkit's button and icon values are
// passed on and how the answer comes back: OK and Yes give 1, Cancel and No give 2. The raw values
// 7 and 1 in the last case are expected to show as a plain OK box with no icon.
TEST(MessageBox, MapsButtonsIconsAndAnswers)
{
    ToolkitFixture toolkit;
    struct Case {
        int buttons;
        int icon;
        sorrel::toolkit::Platform::MessageAnswer answer;
        sorrel::toolkit::Platform::MessageButtons shownButtons;
        sorrel::toolkit::Platform::MessageIcon shownIcon;
        int result;
    };
    const Case cases[] = {
        {sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon, sorrel::toolkit::Platform::kAnswerOk, sorrel::toolkit::Platform::kOk, sorrel::toolkit::Platform::kNoIcon, 1},
        {sorrel::toolkit::kOkCancel, sorrel::toolkit::kIconWarning, sorrel::toolkit::Platform::kAnswerCancel, sorrel::toolkit::Platform::kOkCancel, sorrel::toolkit::Platform::kWarning, 2},
        {sorrel::toolkit::kYesNo, sorrel::toolkit::kIconInformation, sorrel::toolkit::Platform::kAnswerYes, sorrel::toolkit::Platform::kYesNo, sorrel::toolkit::Platform::kInformation, 1},
        {sorrel::toolkit::kYesNo, sorrel::toolkit::kIconError, sorrel::toolkit::Platform::kAnswerNo, sorrel::toolkit::Platform::kYesNo, sorrel::toolkit::Platform::kError, 2},
        {7, 1, sorrel::toolkit::Platform::kAnswerOk, sorrel::toolkit::Platform::kOk, sorrel::toolkit::Platform::kNoIcon, 1},
    };
    for (const Case& c : cases) {
        toolkit.platform.queueMessageAnswer(c.answer);
        EXPECT_EQ(sorrel::toolkit::showMessage("text", "caption", nullptr, c.buttons, c.icon), c.result);
        EXPECT_EQ(toolkit.platform.shownMessages().back().buttons, c.shownButtons);
        EXPECT_EQ(toolkit.platform.shownMessages().back().icon, c.shownIcon);
    }
}

TEST(Clipboard, KeepsDataByFormatName)
{
    ToolkitFixture toolkit;
    // Registering the same name twice gives the same id, a different name gives a different id,
    // and an empty name gives 0.
    const unsigned format = sorrel::toolkit::Clipboard::registerFormat("QTRN");
    EXPECT_EQ(sorrel::toolkit::Clipboard::registerFormat("QTRN"), format);
    EXPECT_NE(sorrel::toolkit::Clipboard::registerFormat("Other"), format);
    EXPECT_EQ(sorrel::toolkit::Clipboard::registerFormat(""), 0u);

    const char data[] = "program";
    // Eight bytes hold "program" and its terminator exactly, matching sizeof data.
    char read[8] = {};
    {
        sorrel::toolkit::Clipboard clipboard;
        EXPECT_FALSE(clipboard.setData(format, data, sizeof data)); // not open
        // open() succeeds once per object: a second open() fails while the first is still open,
        // and likewise a second close() fails.
        ASSERT_TRUE(clipboard.open(nullptr));
        EXPECT_FALSE(clipboard.open(nullptr));
        // With the clipboard emptied, no format is available and getData() fails until setData()
        // stores some bytes.
        EXPECT_TRUE(clipboard.empty());
        EXPECT_FALSE(clipboard.isFormatAvailable(format));
        EXPECT_FALSE(clipboard.getData(format, read, sizeof read));
        EXPECT_TRUE(clipboard.setData(format, data, sizeof data));
        EXPECT_FALSE(clipboard.setData(12345, data, sizeof data)); // never registered
        EXPECT_TRUE(clipboard.close());
        EXPECT_FALSE(clipboard.close());
    }
    // What was put there outlives the clipboard object.
    sorrel::toolkit::Clipboard clipboard;
    ASSERT_TRUE(clipboard.open(nullptr));
    // The platform keeps the stored bytes, so a new clipboard object finds them. Registering
    // "Other" again gives the earlier id, and nothing was stored under it.
    EXPECT_TRUE(clipboard.isFormatAvailable(format));
    EXPECT_FALSE(clipboard.isFormatAvailable(sorrel::toolkit::Clipboard::registerFormat("Other")));
    EXPECT_TRUE(clipboard.getData(format, read, sizeof read));
    EXPECT_STREQ(read, "program");
    // Nine bytes are one more than the eight stored, so getData() refuses the request and logs it.
    char tooMuch[9] = {};
    EXPECT_FALSE(clipboard.getData(format, tooMuch, sizeof tooMuch)); // holds fewer bytes
    EXPECT_TRUE(toolkit.logged("CMoxClipboard::GetData() - "));
    clipboard.close();
}

// Records the dialog's calls; refuses every name that starts with "bad".
class RecordingListener : public sorrel::toolkit::FileDialogListener {
public:
    // Reads the chosen path back through the dialog into a 64-byte buffer and records it with the
    // result code and the user value given to prepare().
    void onFileChosen(sorrel::toolkit::FileDialog* dialog, int result, std::intptr_t userValue) override
    {
        char path[64] = {};
        dialog->getFileName(path, sizeof path);
        calls.push_back("chosen " + std::to_string(result) + " " + path + " " + std::to_string(userValue));
    }
    // With ownsDialogs set, the base class is called and deletes the dialog; tests that keep the
    // dialog on the stack clear the flag.
    void onDialogDone(sorrel::toolkit::FileDialog* dialog, std::intptr_t userValue) override
    {
        calls.push_back("done " + std::to_string(userValue));
        if (ownsDialogs)
            sorrel::toolkit::FileDialogListener::onDialogDone(dialog, userValue); // deletes it
    }
    // Records each offered path, folders with a trailing "/". Any path containing "/bad" is
    // refused, whether in a folder name or a file name.
    bool filterItem(sorrel::toolkit::FileDialog*, const char* path, bool folder, std::intptr_t) override
    {
        offered.push_back(std::string(path) + (folder ? "/" : ""));
        return std::string(path).find("/bad") == std::string::npos;
    }
    bool ownsDialogs = true;
    std::vector<std::string> calls;
    std::vector<std::string> offered;
};

TEST(FileDialog, ReportsTheChoiceAndLetsTheListenerDeleteIt)
{
    ToolkitFixture toolkit;
    RecordingListener listener;
    // The queued answer chooses "/data/a.fxb" in the folder "/data", with no listing.
    toolkit.platform.queueFileDialog({{sorrel::toolkit::FileDialogAnswer::Chosen, "/data/a.fxb", 0, ""}, "/data", {}});
    // Made with new because the listener's onDialogDone deletes it once the dialog is done.
    auto* open = new sorrel::toolkit::OpenFileDialog;
    ASSERT_TRUE(open->prepare(nullptr, &listener, 7));
    // A 300-character title is cut to kMaxTitleLength in the request.
    open->setTitle(std::string(300, 't').c_str());
    open->addFilter("Sorrel Bank (*.fxb)", "*.*");
    // An open dialog passes no initial name, so the request's fileName stays empty.
    open->setFileName("ignored");
    EXPECT_TRUE(open->getOneFile());
    // A choice calls onFileChosen with result 1 and then onDialogDone, both carrying the user
    // value 7.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"chosen 1 /data/a.fxb 7", "done 7"}));
    const sorrel::toolkit::FileDialogRequest& request = toolkit.platform.dialogRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.mustExist);
    EXPECT_EQ(request.title.size(), sorrel::toolkit::FileDialog::kMaxTitleLength);
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Sorrel Bank (*.fxb)", "*.*"}));
    EXPECT_EQ(request.fileName, "");

    listener.calls.clear();
    auto* save = new sorrel::toolkit::SaveFileDialog; // cancelled: only done
    save->prepare(nullptr, &listener, 3);
    save->setFileName("Untitled Bank");
    // With no answer queued, getOneFile() still returns true.
    EXPECT_TRUE(save->getOneFile());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"done 3"}));
    // A save dialog asks for an overwrite prompt and passes its initial name on.
    EXPECT_TRUE(toolkit.platform.dialogRequests().back().overwritePrompt);
    EXPECT_EQ(toolkit.platform.dialogRequests().back().fileName, "Untitled Bank");

    listener.calls.clear();
    // A failed answer makes getOneFile() return false, call neither listener method and log the
    // failure.
    toolkit.platform.queueFileDialog({{sorrel::toolkit::FileDialogAnswer::Failed, "", 0, "no dialog program"}, "", {}});
    // Kept on the stack, since no onDialogDone comes to delete it.
    sorrel::toolkit::SaveFileDialog failing;
    failing.prepare(nullptr, &listener, 0);
    EXPECT_FALSE(failing.getOneFile());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(toolkit.logged("CMoxSaveFileDialog::GetOneFile() - Failed to call GetSaveFileName()."));
    char path[4];
    // After the failure there is no name to read back.
    EXPECT_FALSE(failing.getFileName(path, sizeof path));
}

// With filtering on, items not on disk are dropped without asking, and items that are both folder
// and file stay without asking. The listener is asked about the rest by full path and decides only
// when one is set. With filtering off, every item is listed.
TEST(FileDialog, ListFilterAsksTheListenerAboutFoldersAndFiles)
{
    ToolkitFixture toolkit;
    const std::vector<sorrel::toolkit::DialogItem> listing = {
        {"good.fxb", false, true, false},  {"bad.fxb", false, true, false}, {"sub", true, true, false},
        {"badsub", true, true, false},     {"Network", true, false, false}, // not on disk: goes
        {"archive.zip", true, true, true}, // folder and file: stays unasked
    };
    struct Case {
        bool withListener;
        bool filtering;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {true, true, {"good.fxb", "sub", "archive.zip"}},
        {false, true, {"good.fxb", "bad.fxb", "sub", "badsub", "archive.zip"}}, // no listener keeps them
        {true, false, {"good.fxb", "bad.fxb", "sub", "badsub", "Network", "archive.zip"}},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        // The dialog is on the stack, so the listener must not delete it.
        listener.ownsDialogs = false;
        // The empty answer and the folder "/music" make each offered path "/music/" followed by
        // the item's name.
        toolkit.platform.queueFileDialog({{}, "/music", listing});
        sorrel::toolkit::OpenFileDialog dialog;
        dialog.prepare(nullptr, c.withListener ? &listener : nullptr, 0);
        dialog.setFiltering(c.filtering);
        dialog.getOneFile();
        std::vector<std::string> listed;
        // listedItems() holds what the platform showed after the filter ran.
        for (const sorrel::toolkit::DialogItem& item : toolkit.platform.listedItems().back())
            listed.push_back(item.name);
        EXPECT_EQ(listed, c.listed);
        if (c.withListener && c.filtering) {
            EXPECT_EQ(listener.offered,
                      (std::vector<std::string>{"/music/good.fxb", "/music/bad.fxb", "/music/sub/", "/music/badsub/"}));
        }
    }
}

} // namespace

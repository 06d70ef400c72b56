// The editor window on X11, driven as a Linux host drives it: the test module
// loaded with dlopen, its editor opened in a top-level window of ours, input
// made with XTest, pixels read back from the server.
#include "tests/support/CommandRun.h"
#include "tests/x11/TestEditorProbe.h"
#include "tests/x11/TestScene.h"
#include "toolkit/core/Window.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

// Xlib's macros (None, FocusIn, Bool ...) must come after the toolkit's and the test framework's names.
#include "host/EditorHost.h"
#include "host/VstPlugin.h"
#include "toolkit/platform/x11/FileBrowser.h"
#include "tests/support/XvfbDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

using namespace sorrel::test;
using sorrel::host::EditorHost;
using sorrel::host::VstPlugin;

namespace {

// The suite's own X server unless the environment names a display.
class PrivateDisplay : public ::testing::Environment {
public:
    // When DISPLAY is set, the tests use that server. Otherwise the suite starts its own Xvfb and
    // fails at once if that does not come up.
    void SetUp() override
    {
        if (std::getenv("DISPLAY") != nullptr)
            return;
        server_ = std::make_unique<XvfbDisplay>();
        ASSERT_NE(server_->display(), nullptr) << "cannot start Xvfb";
    }
    void TearDown() override
    {
        // Only a server the suite started is stopped, and only then is DISPLAY unset.
        if (server_ == nullptr)
            return;
        server_.reset();
        unsetenv("DISPLAY");
    }

private:
    std::unique_ptr<XvfbDisplay> server_;
};

// Registered during static initialisation, so the server exists before any test runs; the test
// framework takes ownership of the environment.
const auto* const xvfb = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

VstIntPtr probe(VstPlugin& plugin, Probe question, VstIntPtr value = 0, void* ptr = nullptr)
{
    return plugin.dispatch(kProbeOpcode, question, value, ptr);
}

// Linux lists one entry in /proc/self/task for each thread of the process.
int threadCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

struct Editor {
    explicit Editor(int scale = 1)
    {
        // SORREL_SCALE is set before open and before the host window is made. The host then runs
        // for a while so the editor is up before a test acts on it.
        setenv("SORREL_SCALE", std::to_string(scale).c_str(), 1);
        plugin.open(44100.0, 512);
        host = std::make_unique<EditorHost>(plugin);
        host->runFor(60);
    }
    // Root position of a logical point of the editor.
    sorrel::toolkit::Point screen(int x, int y, int scale = 1) const
    {
        Window child = 0;
        int rx = 0;
        int ry = 0;
        // A logical point is multiplied by scale and moved from the child's coordinates to the
        // root's; for example, (36, 36) at scale 2 becomes child pixel (72, 72).
        XTranslateCoordinates(host->display(), host->child(), DefaultRootWindow(host->display()), x * scale,
                              y * scale, &rx, &ry, &child);
        return {rx, ry};
    }
    void moveTo(sorrel::toolkit::Point at)
    {
        // Screen -1 tells XTest to use the screen the pointer is on.
        XTestFakeMotionEvent(host->display(), -1, at.x, at.y, CurrentTime);
        settle();
    }
    void Button(unsigned button, bool press)
    {
        XTestFakeButtonEvent(host->display(), button, press ? True : False, CurrentTime);
        settle();
    }
    void click(sorrel::toolkit::Point at, unsigned button = 1)
    {
        moveTo(at);
        Button(button, true);
        Button(button, false);
    }
    void settle()
    {
        // The fake input is flushed to the server, then the host loop runs so the editor handles
        // it before the next probe.
        XFlush(host->display());
        host->runFor(35);
    }

    VstPlugin plugin{TEST_EDITOR_PATH};
    std::unique_ptr<EditorHost> host;
};

// The scene composited on the headless platform, as device pixels.
std::vector<std::uint32_t> headlessPixels(int scale)
{
    sorrel::toolkit::Window window;
    TestScene scene;
    // The headless window is built at the same logical size and scale as the editor, so its device
    // pixels line up with the server's one to one.
    EXPECT_TRUE(window.openWindow(1, TestScene::kWidth, TestScene::kHeight, scale));
    EXPECT_TRUE(scene.build(window));
    window.redrawAll(sorrel::toolkit::Paint::Now);
    const sorrel::toolkit::Bitmap& composite = window.getRootLayer()->getOffscreen()->getBitmap();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < composite.getDeviceHeight(); ++y) {
        for (int x = 0; x < composite.getDeviceWidth(); ++x)
            pixels.push_back(composite.row(y)[x] & 0xFFFFFF);
    }
    scene.tear();
    window.closeWindow();
    return pixels;
}

std::vector<std::uint32_t> screenPixels(Display* display, Window window, int width, int height)
{
    // XSync waits until the drawing already sent has reached the server. A failed XGetImage yields
    // an empty vector, which then never equals the headless pixels.
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (image == nullptr)
        return pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
    XDestroyImage(image);
    return pixels;
}

TEST(X11Editor, OpensAChildOfTheRightSizeAndShowsTheHeadlessPixelsAtBothScales)
{
    // Four runs: scales 1 and 2, each with MIT-SHM and with XPutImage.
    for (const int scale : {1, 2}) {
        for (const bool shared : {true, false}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + (shared ? " MIT-SHM" : " XPutImage"));
            Editor editor(scale);
            if (!shared) {
                // Windows made from now on copy with XPutImage: open again.
                EXPECT_TRUE(probe(editor.plugin, kProbeSharedMemory, 0));
                editor.host.reset();
                editor.host = std::make_unique<EditorHost>(editor.plugin);
                editor.host->runFor(60);
            }
            // Value 1 turns shared memory back on for later windows. The answer still describes
            // the current window: 1 after a shared open, 0 after the reopen.
            EXPECT_EQ(probe(editor.plugin, kProbeSharedMemory, 1), shared ? 1 : 0);
            EXPECT_EQ(editor.host->width(), TestScene::kWidth * scale);
            XWindowAttributes attributes{};
            ASSERT_NE(editor.host->child(), 0u);
            ASSERT_TRUE(XGetWindowAttributes(editor.host->display(), editor.host->child(), &attributes));
            EXPECT_EQ(attributes.width, TestScene::kWidth * scale);
            EXPECT_EQ(attributes.height, TestScene::kHeight * scale);
            EXPECT_EQ(attributes.map_state, IsViewable);
            const auto shown = screenPixels(editor.host->display(), editor.host->child(), attributes.width,
                                            attributes.height);
            EXPECT_TRUE(shown == headlessPixels(scale));
        }
    }
}

TEST(X11Editor, PressDragReleaseDoubleClickAndWheelReachTheControls)
{
    Editor editor;
    const sorrel::toolkit::Rect knob = TestScene::kKnob;
    // With kKnob's corners at 20 and 52, the centre is the logical point (36, 36).
    const sorrel::toolkit::Point centre = editor.screen(knob.left + knob.width() / 2, knob.top + knob.height() / 2);
    editor.moveTo(centre);
    editor.Button(1, true);
    EXPECT_EQ(probe(editor.plugin, kProbeCaptured), 1);
    for (int step = 1; step <= 4; ++step)
        editor.moveTo({centre.x, centre.y - 8 * step});
    editor.Button(1, false);
    EXPECT_EQ(probe(editor.plugin, kProbeCaptured), 0);
    ASSERT_GT(probe(editor.plugin, kProbeKnobReports), 0);
    const VstIntPtr dragged = probe(editor.plugin, kProbeLastKnobValue);
    EXPECT_GT(dragged, 40);

    // Wheel notches away from and towards the user.
    for (const unsigned button : {4u, 4u, 5u, 4u}) {
        editor.Button(button, true);
        editor.Button(button, false);
    }
    EXPECT_EQ(probe(editor.plugin, kProbeWheelTotal), 240);

    // Two presses close in time and place make a double click, which starts editing the field.
    const sorrel::toolkit::Point field = editor.screen(TestScene::kText.left + 5, TestScene::kText.top + 5);
    EXPECT_EQ(probe(editor.plugin, kProbeTextEditing), 0);
    editor.moveTo(field);
    // No settle runs between these events, so the two presses reach the editor close enough in
    // time to count as a double click.
    XTestFakeButtonEvent(editor.host->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(editor.host->display(), 1, False, CurrentTime);
    XTestFakeButtonEvent(editor.host->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(editor.host->display(), 1, False, CurrentTime);
    editor.settle();
    EXPECT_EQ(probe(editor.plugin, kProbeTextEditing), 1);
    EXPECT_EQ(probe(editor.plugin, kProbeXErrors), 0);
}

TEST(X11Editor, ALinearKnobDragMovesOneStepPerPixel)
{
    Editor editor;
    // A knob mode of 2 is the VST linear mode; 0, sent afterwards, restores circular mode.
    editor.plugin.dispatch(effSetEditKnobMode, 0, 2);
    const sorrel::toolkit::Rect knob = TestScene::kKnob;
    const sorrel::toolkit::Point centre = editor.screen(knob.left + knob.width() / 2, knob.top + knob.height() / 2);
    editor.moveTo(centre);
    editor.Button(1, true);
    for (int step = 1; step <= 4; ++step)
        editor.moveTo({centre.x + step, centre.y - 4 * step});
    editor.moveTo({centre.x, centre.y - 10});
    editor.Button(1, false);
    editor.plugin.dispatch(effSetEditKnobMode, 0, 0);
    EXPECT_EQ(probe(editor.plugin, kProbeLastKnobValue), 50);
}

TEST(X11Editor, MenuColumnsAndSubmenusChooseTheirCommands)
{
    Editor editor;
    // Logical points of the menu's window: the first column is as wide as "Second" and its
    // margins, the items are 15 high below a 2-pixel border; a submenu opens beside its item.
    constexpr int kColumnWidth = 6 * 6 + 2 * 14;
    constexpr int kSecondColumn = 2 + kColumnWidth + 1;
    const auto at = [&](int x, int y) { return editor.screen(kMenuAt + x, kMenuAt + y); };
    // Each row is centred 7 below its top: "First" at 2 + 7, "More", the third row, at 2 + 30 + 7.
    // "Inner" lies past the first column on the same row as "More".
    const sorrel::toolkit::Point first = at(20, 2 + 7);
    const sorrel::toolkit::Point more = at(20, 2 + 30 + 7);
    const sorrel::toolkit::Point inner = at(2 + kColumnWidth + 2 + 20, 30 + 2 + 7);
    const struct {
        const char* name;
        std::vector<sorrel::toolkit::Point> path; // the last point is clicked
        int chosen;
    } cases[] = {
        {"second column", {at(kSecondColumn + 10, 2 + 7)}, 3},
        {"submenu item", {more, inner}, 7},
        {"back from the submenu to the menu", {more, inner, first}, 1},
        {"press outside", {at(150, 100)}, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Away from the menu's place, where it opens as asked.
        editor.moveTo(at(150, 100));
        probe(editor.plugin, kProbeShowMenu);
        editor.settle();
        // Only the last point of a path is clicked; the earlier points just move the pointer, for
        // example to open the submenu.
        for (const sorrel::toolkit::Point& point : each.path)
            editor.moveTo(point);
        editor.Button(1, true);
        editor.Button(1, false);
        EXPECT_EQ(probe(editor.plugin, kProbeMenuChoice), each.chosen);
    }
    EXPECT_EQ(probe(editor.plugin, kProbeXErrors), 0);
}

TEST(X11Editor, TheReleaseOfThePressThatOpenedAMenuRunsAnItemOnlyAfterADragAndAPause)
{
    Editor editor;
    const auto at = [&](int x, int y) { return editor.screen(kMenuAt + x, kMenuAt + y); };
    // The press lands where "First" would lie at the asked place; the menu opens
    // beside the pointer instead, its corner 4 pixels right of and below it.
    const sorrel::toolkit::Point pressedAt{20, 9};
    // The press is at (20, 9), so the menu corner lands at (24, 13); "First" is centred 20 to the
    // right and 2 + 7 down, at (44, 22).
    const sorrel::toolkit::Point firstItem{pressedAt.x + 4 + 20, pressedAt.y + 4 + 2 + 7};
    const struct {
        const char* name;
        sorrel::toolkit::Point releasedAt;
        int pauseMs;
        int chosen;
    } cases[] = {
        {"a click with a pixel of jitter", {pressedAt.x + 1, pressedAt.y}, 0, 0},
        {"dragged onto an item and released at once", firstItem, 0, 0},
        {"dragged onto an item and released after a pause", firstItem, 300, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        editor.moveTo(at(pressedAt.x, pressedAt.y));
        editor.Button(1, true);
        probe(editor.plugin, kProbeShowMenu);
        editor.settle();
        editor.moveTo(at(each.releasedAt.x, each.releasedAt.y));
        // Only the case with a 300 ms pause before the release expects a command.
        std::this_thread::sleep_for(std::chrono::milliseconds(each.pauseMs));
        editor.Button(1, false);
        // A menu still up is closed by a press outside it, choosing nothing.
        editor.moveTo(at(150, 100));
        editor.Button(1, true);
        editor.Button(1, false);
        EXPECT_EQ(probe(editor.plugin, kProbeMenuChoice), each.chosen);
    }
    EXPECT_EQ(probe(editor.plugin, kProbeXErrors), 0);
}

// The screen position of the toolkit's file dialog, when one is up.
std::optional<sorrel::toolkit::Point> fileDialogAt(Display* display)
{
    // Finds the first top-level window that is viewable, override-redirect and exactly
    // FileBrowser's size, and returns its root position.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<sorrel::toolkit::Point> found;
    XSync(display, False);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable && attributes.width == sorrel::toolkit::x11::FileBrowser::kWidth &&
                attributes.height == sorrel::toolkit::x11::FileBrowser::kHeight)
                found = sorrel::toolkit::Point{attributes.x, attributes.y};
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void typeKey(Display* display, KeySym symbol)
{
    // For printable ASCII characters, X keysyms equal the character codes, so KeySym(*key) below
    // gives the right key for letters and '.'.
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

TEST(X11Editor, TheToolkitFileDialogListsFiltersAndChoosesFilesWithoutZenityOrKdialog)
{
    namespace fs = std::filesystem;
    // A fresh folder each run: two .tbk files at the top, a text file, and one .tbk file in sub.
    const fs::path folder = fs::path(SORREL_TEST_OUTPUT) / "dialog";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    for (const char* name : {"good.tbk", "bad.tbk", "notes.txt", "sub/inner.tbk"})
        std::ofstream(folder / name) << "x";
    const std::string path = std::getenv("PATH");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // With PATH pointing nowhere, no external dialog program can be found. HOME points at the test
    // folder, which the cases with no proposed name rely on to list its files.
    setenv("PATH", "/nonexistent", 1);
    setenv("HOME", folder.c_str(), 1);

    Editor editor;
    Display* display = editor.host->display();
    using Browser = sorrel::toolkit::x11::FileBrowser;
    const auto row = [](const sorrel::toolkit::Rect& list, int index) {
        // Aims 20 pixels in from the list's left edge, at the vertical middle of row index; row 0
        // spans the list's first kRowHeight pixels.
        return sorrel::toolkit::Point{list.left + 20, list.top + index * Browser::kRowHeight + Browser::kRowHeight / 2};
    };
    const auto centre = [](const sorrel::toolkit::Rect& place) {
        return sorrel::toolkit::Point{place.left + place.width() / 2, place.top + place.height() / 2};
    };
    struct Step {
        sorrel::toolkit::Point click{-1, -1}; // in the dialog; or
        const char* typed = "";  // keys; "\n" Return, "\b" Backspace, "\e" Escape
        bool twice = false;      // a double click
    };
    const struct {
        const char* name;
        bool save;
        std::string proposed;
        std::vector<Step> steps;
        std::string chosen; // relative to the folder; empty: nothing
    } cases[] = {
        // "bad.tbk" is refused by the listener and "notes.txt" is of another type: good.tbk is the first row.
        {"first listed file", false, "", {{row(Browser::kFileList, 0)}, {centre(Browser::kOkButton)}}, "good.tbk"},
        {"refused name, then Cancel", false, "", {{{-1, -1}, "bad.tbk\n"}, {centre(Browser::kCancelButton)}}, ""},
        {"into a folder, double click",
         false,
         "",
         {{row(Browser::kFolderList, 1)}, {row(Browser::kFileList, 0), "", true}},
         "sub/inner.tbk"},
        {"save with the type's extension",
         true,
         (folder / "Untitled").string(),
         {{{-1, -1}, "\b\b\b\b\b\b\b\bnew\n"}},
         "new.tbk"},
        {"Escape", false, "", {{{-1, -1}, "\e"}}, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::string proposed = each.proposed;
        // Copied into a mutable string because the probe passes ptr as void*.
        probe(editor.plugin, kProbeFileDialog, each.save ? 1 : 0, proposed.data());
        editor.settle();
        const std::optional<sorrel::toolkit::Point> at = fileDialogAt(display);
        ASSERT_TRUE(at.has_value());
        for (const Step& step : each.steps) {
            // A click x below zero means the step only types keys.
            if (step.click.x >= 0) {
                editor.moveTo({at->x + step.click.x, at->y + step.click.y});
                // Both presses go out before any settle, so a step marked twice arrives as a
                // double click.
                for (int press = 0; press < (step.twice ? 2 : 1); ++press) {
                    XTestFakeButtonEvent(display, 1, True, CurrentTime);
                    XTestFakeButtonEvent(display, 1, False, CurrentTime);
                }
            }
            for (const char* key = step.typed; *key != '\0'; ++key)
                typeKey(display, *key == '\n' ? XK_Return : *key == '\b' ? XK_BackSpace : *key == '\e' ? XK_Escape
                                                                                                   : KeySym(*key));
            editor.settle();
        }
        // The dialog closes on the editor's thread, which a busy machine may keep waiting.
        char chosen[1024] = {};
        // Polls up to 100 times while the result is -1, running the host loop in between.
        for (int wait = 0; wait < 100 && probe(editor.plugin, kProbeChosenFile, 0, chosen) < 0; ++wait)
            editor.host->runFor(20);
        EXPECT_GE(probe(editor.plugin, kProbeChosenFile, 0, chosen), 0) << "the dialog is still up";
        EXPECT_EQ(std::string(chosen), each.chosen.empty() ? "" : (folder / each.chosen).string());
        // Escape closes any dialog left up, so the next case finds only its own dialog.
        if (fileDialogAt(display)) {
            typeKey(display, XK_Escape);
            editor.settle();
        }
    }
    EXPECT_EQ(probe(editor.plugin, kProbeXErrors), 0);
    // PATH and HOME are restored only when the test runs to the end; an ASSERT failure above
    // returns before this point.
    setenv("PATH", path.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

TEST(X11Editor, ReturnAndEscapeAnswerMenusAndMessageBoxes)
{
    Editor editor;
    const auto at = [&](int x, int y) { return editor.screen(kMenuAt + x, kMenuAt + y); };
    const auto press = [&](KeySym key) {
        typeKey(editor.host->display(), key);
        editor.settle();
    };
    const struct {
        const char* name;
        KeySym key;
        int chosen; // "Second" is lit
    } menuCases[] = {{"Return chooses the lit item", XK_Return, 2}, {"Escape closes the menu", XK_Escape, 0}};
    for (const auto& each : menuCases) {
        SCOPED_TRACE(each.name);
        editor.moveTo(at(150, 100));
        probe(editor.plugin, kProbeShowMenu);
        editor.settle();
        // Row 2 + 15 + 7 = 24 is the middle of the second item, so hovering there lights "Second";
        // Return chooses 2.
        editor.moveTo(at(20, 2 + 15 + 7));
        press(each.key);
        EXPECT_EQ(probe(editor.plugin, kProbeMenuChoice), each.chosen);
    }
    const struct {
        const char* name;
        KeySym key;
        int answer;
    } messageCases[] = {{"Return answers OK", XK_Return, 1}, {"Escape answers Cancel", XK_Escape, 2}};
    for (const auto& each : messageCases) {
        SCOPED_TRACE(each.name);
        probe(editor.plugin, kProbeShowMessage);
        editor.settle();
        press(each.key);
        EXPECT_EQ(probe(editor.plugin, kProbeMessageAnswer), each.answer);
    }
    EXPECT_EQ(probe(editor.plugin, kProbeXErrors), 0);
}

TEST(X11Editor, APressOnEmptyAreaTakesTheKeysAndOneOnAControlDoesNot)
{
    {
        Editor editor;
        // (36, 36) lies on the knob. The second editor is clicked at (160, 100), outside both the
        // knob and the field.
        editor.click(editor.screen(TestScene::kKnob.left + 16, TestScene::kKnob.top + 16));
        EXPECT_EQ(probe(editor.plugin, kProbeEditorHasKeys), 0);
    }
    Editor editor;
    editor.click(editor.screen(160, 100));
    EXPECT_EQ(probe(editor.plugin, kProbeEditorHasKeys), 1);
}

TEST(X11Editor, GetRectBeforeOpenOpenTwiceCloseTwice)
{
    // Scale 1 makes the reported rectangle equal the scene's logical size.
    setenv("SORREL_SCALE", "1", 1);
    VstPlugin plugin(TEST_EDITOR_PATH);
    plugin.open(44100.0, 512);
    ERect* rect = nullptr;
    // The rectangle must be available before any open, and the call answers 1.
    ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, TestScene::kWidth);
    EXPECT_EQ(rect->bottom - rect->top, TestScene::kHeight);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto children = [display](Window window) {
        Window root = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        XSync(display, False);
        XQueryTree(display, window, &root, &parent, &list, &count);
        if (list != nullptr)
            XFree(list);
        return count;
    };
    const Window first = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
    const Window second = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
    XSync(display, False);
    // Each open should leave exactly one child in the parent it was given.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(first)), 1);
    EXPECT_EQ(children(first), 1u);
    // A second open moves the editor: no window stays behind in the first parent.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(second)), 1);
    EXPECT_EQ(children(first), 0u);
    EXPECT_EQ(children(second), 1u);
    plugin.dispatch(effEditClose);
    EXPECT_EQ(children(second), 0u);
    // A second close with no editor open must do nothing harmful.
    plugin.dispatch(effEditClose);

    // A parent destroyed before the close: nothing for the host to see.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(first)), 1);
    XDestroyWindow(display, first);
    XSync(display, False);
    // The pause gives the plugin's connection time to see the parent's destruction before the
    // close.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    plugin.dispatch(effEditClose);
    // An open into a window that is gone fails cleanly.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(first)), 0);
    XDestroyWindow(display, second);
    XCloseDisplay(display);
}

TEST(X11Editor, OpenAndClose200TimesWhileAudioRendersAlsoWithAMenuOrMessageBoxUp)
{
    setenv("SORREL_SCALE", "1", 1);
    VstPlugin plugin(TEST_EDITOR_PATH);
    plugin.open(44100.0, 512);
    // The thread count is taken after open and before the audio thread starts. That thread is
    // joined before the final count, so only threads the editor leaves behind would change it.
    const int threadsBefore = threadCount();
    const std::uint64_t errorsBefore = static_cast<std::uint64_t>(probe(plugin, kProbeXErrors));
    std::atomic<bool> rendering{true};
    std::thread audio([&] {
        std::vector<float> left(512);
        std::vector<float> right(512);
        float* outputs[] = {left.data(), right.data()};
        while (rendering)
            plugin.processReplacing(outputs, 512);
    });
    // Counts rounds where the host still reports a child window after close.
    int left = 0; // windows left behind in their parent
    const auto cycle = [&](int round) {
        EditorHost host(plugin);
        host.idle();
        // Rounds 10 and 110 open a menu, rounds 60 and 160 a message box. Each stays up while the
        // editor closes.
        if (round % 50 == 10) {
            probe(plugin, round % 100 == 10 ? kProbeShowMenu : kProbeShowMessage);
            host.runFor(50);
        }
        host.close();
        left += host.child() != 0 ? 1 : 0;
    };
    for (int round = 0; round < 200; ++round) {
        try {
            cycle(round);
        } catch (const std::exception& error) {
            // The first failure stops the loop, so the audio thread is still stopped and joined
            // below.
            ADD_FAILURE() << "round " << round << ": " << error.what();
            break;
        }
    }
    rendering = false;
    audio.join();
    EXPECT_EQ(left, 0);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(static_cast<std::uint64_t>(probe(plugin, kProbeXErrors)), errorsBefore);
}

TEST(X11Editor, ClipboardCrossesInstancesAndProcesses)
{
    Editor first;
    Editor second;
    char copied[] = "sorrel clip";
    // The copy answers 1 when the clipboard accepts the data; the paste in the second instance
    // returns 11, the length of "sorrel clip".
    ASSERT_EQ(probe(first.plugin, kProbeCopy, 0, copied), 1);
    char pasted[256] = {};
    EXPECT_EQ(probe(second.plugin, kProbePaste, 0, pasted), 11);
    EXPECT_STREQ(pasted, copied);

    // PasteProbe loads the same module in a separate process and must print the same text.
    const RunResult other = runCommand(PASTE_PROBE_PATH, {TEST_EDITOR_PATH});
    EXPECT_EQ(other.exitCode, 0) << other.output;
    EXPECT_EQ(other.output, "sorrel clip\n");

    // What was copied stays in the process after the copying editor closed.
    first.host.reset();
    std::fill(std::begin(pasted), std::end(pasted), '\0');
    // The paste still returns 11 after the first editor's host is gone.
    EXPECT_EQ(probe(second.plugin, kProbePaste, 0, pasted), 11);
}

TEST(X11Editor, InspectWritesAScreenshotOfTheEditor)
{
    const std::string path = std::string(SORREL_TEST_OUTPUT) + "/editor-screenshot.png";
    std::filesystem::remove(path);
    // The inspect tool is run with the editor and screenshot options; the test passes only if it
    // exits with 0 and the file exists.
    const RunResult run = runCommand(SORREL_INSPECT_PATH, {"--editor", "--screenshot", path, TEST_EDITOR_PATH});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

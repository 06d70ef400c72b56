// A VST 2.4 module for the GUI tests: a sine synth whose editor shows the test
// scene on X11, with answers to the tests' probes.
#include "tests/x11/TestEditorProbe.h"
#include "tests/x11/TestScene.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/platform/FileDialogListener.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/OpenFileDialog.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/PopupMenu.h"
#include "toolkit/platform/SaveFileDialog.h"
#include "toolkit/platform/x11/ErrorTrap.h"
#include "toolkit/platform/x11/Image.h"
#include "toolkit/platform/x11/NativeWindow.h"
#include "plugin/vst2/EffectX.h"
#include "plugin/vst2/EditorWindow.h"
#include "plugin/vst2/abi/VstExport.h"
#include "toolkit/platform/x11/Platform.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <numbers>

using sorrel::test::TestScene;

namespace {

// Hears the file dialogs: refuses every name with "bad" in it, keeps the chosen path.
class FileListener : public sorrel::toolkit::FileDialogListener {
public:
    // Called on the probing thread before the dialog is posted, so Result answers -1 from then
    // until onDialogDone runs. Clearing chosen_ keeps a cancelled dialog from reporting the
    // previous case's path.
    void start()
    {
        std::lock_guard lock(mutex_);
        chosen_.clear();
        done_ = false;
    }
    // Keeps the dialog's file name only when getFileName succeeds. Otherwise chosen_ stays as
    // start left it, empty, which the tests read as nothing chosen.
    void onFileChosen(sorrel::toolkit::FileDialog* dialog, int, std::intptr_t) override
    {
        char path[1024] = {};
        std::lock_guard lock(mutex_);
        if (dialog->getFileName(path, sizeof path))
            chosen_ = path;
    }
    // done_ is set under the lock before the base listener is called, so a Result after this point
    // sees both the finished flag and the final path together.
    void onDialogDone(sorrel::toolkit::FileDialog* dialog, std::intptr_t userValue) override
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        sorrel::toolkit::FileDialogListener::onDialogDone(dialog, userValue);
    }
    // Folders always pass, so they can still be entered. A file passes only when its path lacks
    // the substring "bad": "good.tbk" is listed and "bad.tbk" is left out.
    bool filterItem(sorrel::toolkit::FileDialog*, const char* path, bool folder, std::intptr_t) override
    {
        return folder || std::strstr(path, "bad") == nullptr;
    }
    // The chosen path's length after copying it; -1 while the dialog is up.
    VstIntPtr Result(char* buffer, std::size_t size)
    {
        std::lock_guard lock(mutex_);
        if (!done_)
            return -1;
        // At most size - 1 bytes are copied so the terminator always fits; for example, a
        // 1500-character path in a 1024-byte buffer comes back as 1023 characters. size must be at
        // least 1.
        const std::size_t length = std::min(chosen_.size(), size - 1);
        std::memcpy(buffer, chosen_.c_str(), length);
        buffer[length] = '\0';
        return static_cast<VstIntPtr>(length);
    }

private:
    std::mutex mutex_;
    std::string chosen_;
    // Starts true so that a kProbeChosenFile sent before any dialog answers 0 with an empty path
    // rather than -1.
    bool done_ = true;
};

// The editor window given to EffectX: it shows a TestScene and answers probes. Some answers come
// straight from atomics or the scene's locked list; others run on the UI thread through onUi or
// postToUiThread.
class TestEditor : public sorrel::vst2::EditorWindow {
public:
    TestEditor()
    {
        // Gives the size that effEditGetRect reports, in logical points, before any window exists.
        setEditorRect({0, 0, TestScene::kWidth, TestScene::kHeight});
    }
    // Closing here, while scene_ and the other members still exist, lets the overridden onClose
    // tear the scene down. The base destructor could only call the base version.
    ~TestEditor() override { close(); }

    bool onOpen() override { return scene_.build(*this); }
    void onNativeEvent(const sorrel::toolkit::NativeEvent& event) override
    {
        // Wheel deltas are summed before the base class routes the event. The test's three notches
        // one way and one notch the other expect a total of 240.
        if (event.kind == sorrel::toolkit::EventKind::Wheel)
            wheelTotal_ += event.wheelDelta;
        sorrel::vst2::EditorWindow::onNativeEvent(event);
    }
    void onClose() override { scene_.tear(); }

    // Answers one kProbe question on the caller's thread. Questions that touch windows, routers or
    // the clipboard run on the UI thread through onUi and wait for the answer. The menu, message
    // and file-dialog probes only post their work and return postToUiThread's result at once.
    VstIntPtr Probe(VstInt32 question, VstIntPtr value, void* ptr)
    {
        using namespace sorrel::test;
        switch (question) {
        case kProbeKnobReports:
            return static_cast<VstIntPtr>(scene_.knobValues().size());
        case kProbeLastKnobValue: {
            // Takes a locked copy, so the UI thread can keep appending meanwhile; -1 means the
            // knob has reported nothing yet.
            const auto values = scene_.knobValues();
            return values.empty() ? -1 : values.back();
        }
        case kProbeEditorHasKeys:
            return onUi([this] { return sorrel::toolkit::KeyRouter::get() != nullptr && sorrel::toolkit::KeyRouter::get()->getFocus() == this; });
        case kProbeCaptured:
            return onUi([] { return sorrel::toolkit::MouseRouter::get() != nullptr && sorrel::toolkit::MouseRouter::get()->getCapture() != nullptr; });
        case kProbeTextEditing:
            return onUi([this] { return getKeyFocus().getListener() != nullptr; });
        case kProbeCopy: {
            // The text is copied into a string that the posted work owns, because that work may
            // run after onUi stops waiting. ptr must point to NUL-terminated text.
            const std::string text = static_cast<const char*>(ptr);
            return onUi([text] {
                sorrel::toolkit::getPlatform().emptyClipboard();
                return sorrel::toolkit::getPlatform().setClipboardData(
                    kTestClipboardFormat, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            });
        }
        case kProbePaste: {
            std::vector<std::uint8_t> bytes;
            // A failed read, or 256 bytes or more, answers -1, because the caller's 256-byte
            // buffer needs one byte for the terminator. With 11 bytes, ptr[11] becomes NUL and 11
            // is returned.
            if (!onUi([&bytes] { return sorrel::toolkit::getPlatform().getClipboardData(kTestClipboardFormat, bytes); }) ||
                bytes.size() >= 256)
                return -1;
            std::memcpy(ptr, bytes.data(), bytes.size());
            static_cast<char*>(ptr)[bytes.size()] = '\0';
            return static_cast<VstIntPtr>(bytes.size());
        }
        case kProbeShowMenu:
            // Both menus are locals of the posted work, so they live only while show runs on the
            // UI thread. menuChoice_ keeps -1 until the first menu closes; after that it holds
            // show's result plus one.
            return postToUiThread([this] {
                sorrel::toolkit::PopupMenu more;
                more.create();
                more.insertItem(0, 7, "Inner", 0);
                sorrel::toolkit::PopupMenu menu;
                menu.create();
                menu.insertItem(0, 1, "First", 0);
                menu.insertItem(1, 2, "Second", 0);
                menu.insertSubmenu(2, "More", more);
                menu.insertItem(3, 3, "Third", sorrel::toolkit::PopupMenu::kColumnBreak);
                menuChoice_ = menu.show(kMenuAt, kMenuAt, getNativeWindow()) + 1;
            });
        case kProbeShowMessage:
            return postToUiThread([this] {
                // The answer is stored only when the box closes; until then kProbeMessageAnswer
                // reads the previous answer, or -1.
                messageAnswer_ = sorrel::toolkit::showMessage("Closing with this box up is fine.", "Sorrel", getNativeWindow(),
                                                              sorrel::toolkit::kOkCancel, sorrel::toolkit::kIconInformation);
            });
        case kProbeFileDialog: {
            // A null ptr means no proposed name. The name is copied because the dialog is built
            // later, on the UI thread.
            const std::string name = ptr != nullptr ? static_cast<const char*>(ptr) : "";
            // start runs here, before posting, so a kProbeChosenFile sent right after this probe
            // sees -1 rather than the previous dialog's result.
            files_.start();
            return postToUiThread([this, save = value != 0, name] {
                sorrel::toolkit::FileDialog* dialog = save ? static_cast<sorrel::toolkit::FileDialog*>(new sorrel::toolkit::SaveFileDialog)
                                              : static_cast<sorrel::toolkit::FileDialog*>(new sorrel::toolkit::OpenFileDialog);
                // files_ is the listener for either kind of dialog. The test-bank filter is added
                // first, and the save case's expected ".tbk" extension follows from it.
                dialog->prepare(getNativeWindow(), &files_, 0);
                dialog->setTitle(save ? "Save Test Bank" : "Open Test Bank");
                dialog->addFilter("Test bank", "*.tbk");
                dialog->addFilter("All files", "*");
                dialog->setFileName(name.c_str());
                dialog->getOneFile();
            });
        }
        case kProbeChosenFile:
            // Writes at most 1023 characters plus a terminator into the caller's 1024-byte buffer.
            return files_.Result(static_cast<char*>(ptr), 1024);
        case kProbeMenuChoice:
            return menuChoice_;
        case kProbeMessageAnswer:
            return messageAnswer_;
        case kProbeWheelTotal:
            return wheelTotal_;
        case kProbeXErrors:
            return static_cast<VstIntPtr>(sorrel::toolkit::x11::ErrorTrap::errorCount());
        case kProbeChildWindow:
            return onUi([this] { return getNativeWindow() != nullptr ? getNativeWindow()->getHandle() : 0; });
        case kProbeSharedMemory:
            // Changes the setting only for windows created later, so the test reopens the editor
            // after sending value 0. The answer describes the window that is open now.
            sorrel::toolkit::x11::Image::allowSharedMemory(value != 0);
            return onUi([this] {
                return getNativeWindow() != nullptr &&
                       static_cast<sorrel::toolkit::x11::NativeWindow*>(getNativeWindow())->usesSharedMemory();
            });
        default:
            return 0;
        }
    }

private:
    // The answer of work run on the UI thread; 0 when the editor is closed or does not answer in time.
    template <class Work>
    VstIntPtr onUi(Work work)
    {
        // The promise is shared so the posted work still owns it if this call stops waiting, and a
        // late set_value then touches live memory.
        auto answer = std::make_shared<std::promise<VstIntPtr>>();
        std::future<VstIntPtr> result = answer->get_future();
        // When the work cannot be posted, the answer is 0 without any wait.
        if (!postToUiThread([answer, work] { answer->set_value(static_cast<VstIntPtr>(work())); }))
            return 0;
        // Waits up to three seconds. A timeout answers 0, the same as false, so a stuck UI thread
        // reads as a negative answer.
        return result.wait_for(std::chrono::seconds(3)) == std::future_status::ready ? result.get() : 0;
    }

    TestScene scene_;
    // These are written on the UI thread and read by Probe on the host's thread, hence atomic. In
    // menuChoice_ and messageAnswer_, -1 means no menu or box has closed yet.
    std::atomic<int> wheelTotal_{0};
    std::atomic<int> menuChoice_{-1};
    std::atomic<int> messageAnswer_{-1};
    FileListener files_;
};

// A stereo sine synth with no inputs. It sends the probe opcode to its editor and every other
// opcode to EffectX.
class TestEditorSynth : public sorrel::vst2::EffectX {
public:
    explicit TestEditorSynth(audioMasterCallback host) : sorrel::vst2::EffectX(host, 1, 0)
    {
        setUniqueID(0x54734564); // 'TsEd'
        setNumInputs(0);
        setNumOutputs(2);
        setFlag(effFlagsIsSynth | effFlagsCanReplacing, true);
        // editor_ is a member, so its address is handed over here and withdrawn in the destructor
        // before editor_ is destroyed.
        setEditor(&editor_);
    }
    ~TestEditorSynth() override { setEditor(nullptr); }

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override
    {
        // For opcode 50 the question travels in index; this opcode never reaches EffectX.
        if (opcode == sorrel::test::kProbeOpcode)
            return editor_.Probe(index, value, ptr);
        return sorrel::vst2::EffectX::dispatcher(opcode, index, value, ptr, opt);
    }

    void processReplacing(float**, float** outputs, VstInt32 frames) override
    {
        for (VstInt32 i = 0; i < frames; ++i) {
            // Each frame steps the phase by 2π·440/sampleRate, about 0.0627 rad at 44100 Hz. fmod
            // keeps the phase within one period, so float precision does not drift over long
            // renders.
            const float sample = 0.1f * std::sin(phase_);
            phase_ = std::fmod(phase_ + 2.0f * std::numbers::pi_v<float> * 440.0f / getSampleRate(),
                               2.0f * std::numbers::pi_v<float>);
            // Both channels receive the same 0.1-amplitude sample.
            outputs[0][i] = outputs[1][i] = sample;
        }
    }

private:
    TestEditor editor_;
    float phase_ = 0.0f;
};

} // namespace

extern "C" SORREL_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    // A null host gets no effect, and no platform is installed.
    if (host == nullptr)
        return nullptr;
    // Installs the X11 platform for the whole process before the effect and its editor are built;
    // every instance installs the same one.
    sorrel::toolkit::setPlatform(&sorrel::toolkit::x11::x11Platform());
    return (new TestEditorSynth(host))->getAeffect();
}

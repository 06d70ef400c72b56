// A VST 2.4 module for the GUI tests: a sine synth whose editor shows the test
// scene on X11, with answers to the tests' probes.
#include "tests/x11/TestEditorProbe.h"
#include "tests/x11/TestScene.h"
#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/platform/MoxFileDialogListener.h"
#include "toolkit/platform/MoxMessageBox.h"
#include "toolkit/platform/MoxOpenFileDialog.h"
#include "toolkit/platform/MoxPlatform.h"
#include "toolkit/platform/MoxPopupMenu.h"
#include "toolkit/platform/MoxSaveFileDialog.h"
#include "toolkit/platform/x11/MoxX11ErrorTrap.h"
#include "toolkit/platform/x11/MoxX11Image.h"
#include "toolkit/platform/x11/MoxX11Window.h"
#include "plugin/vst/AudioEffectX.h"
#include "toolkit/vst/MoxVstEditor.h"
#include "toolkit/platform/x11/MoxX11Platform.h"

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
class FileListener : public CMoxFileDialogListener {
public:
    void start()
    {
        std::lock_guard lock(mutex_);
        chosen_.clear();
        done_ = false;
    }
    void OnFileChosen(CMoxFileDialog* dialog, int, std::intptr_t) override
    {
        char path[1024] = {};
        std::lock_guard lock(mutex_);
        if (dialog->GetFileName(path, sizeof path))
            chosen_ = path;
    }
    void OnDialogDone(CMoxFileDialog* dialog, std::intptr_t userValue) override
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        CMoxFileDialogListener::OnDialogDone(dialog, userValue);
    }
    bool FilterItem(CMoxFileDialog*, const char* path, bool folder, std::intptr_t) override
    {
        return folder || std::strstr(path, "bad") == nullptr;
    }
    // The chosen path's length after copying it; -1 while the dialog is up.
    VstIntPtr Result(char* buffer, std::size_t size)
    {
        std::lock_guard lock(mutex_);
        if (!done_)
            return -1;
        const std::size_t length = std::min(chosen_.size(), size - 1);
        std::memcpy(buffer, chosen_.c_str(), length);
        buffer[length] = '\0';
        return static_cast<VstIntPtr>(length);
    }

private:
    std::mutex mutex_;
    std::string chosen_;
    bool done_ = true;
};

class TestEditor : public CMoxVstEditor {
public:
    explicit TestEditor(AudioEffect* effect) : CMoxVstEditor(effect)
    {
        SetEditorRect({0, 0, TestScene::kWidth, TestScene::kHeight});
    }
    ~TestEditor() override { close(); }

    bool OnOpen() override { return scene_.build(*this); }
    void OnNativeEvent(const MoxNativeEvent& event) override
    {
        if (event.kind == MoxEventKind::Wheel)
            wheelTotal_ += event.wheelDelta;
        CMoxVstEditor::OnNativeEvent(event);
    }
    void OnClose() override { scene_.Tear(); }

    VstIntPtr Probe(VstInt32 question, VstIntPtr value, void* ptr)
    {
        using namespace sorrel::test;
        switch (question) {
        case kProbeKnobReports:
            return static_cast<VstIntPtr>(scene_.KnobValues().size());
        case kProbeLastKnobValue: {
            const auto values = scene_.KnobValues();
            return values.empty() ? -1 : values.back();
        }
        case kProbeEditorHasKeys:
            return OnUi([this] { return CMoxKey::Get() != nullptr && CMoxKey::Get()->GetFocus() == this; });
        case kProbeCaptured:
            return OnUi([] { return CMoxMouse::Get() != nullptr && CMoxMouse::Get()->GetCapture() != nullptr; });
        case kProbeTextEditing:
            return OnUi([this] { return GetKeyFocus().GetListener() != nullptr; });
        case kProbeCopy: {
            const std::string text = static_cast<const char*>(ptr);
            return OnUi([text] {
                MoxGetPlatform().EmptyClipboard();
                return MoxGetPlatform().SetClipboardData(
                    kTestClipboardFormat, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            });
        }
        case kProbePaste: {
            std::vector<std::uint8_t> bytes;
            if (!OnUi([&bytes] { return MoxGetPlatform().GetClipboardData(kTestClipboardFormat, bytes); }) ||
                bytes.size() >= 256)
                return -1;
            std::memcpy(ptr, bytes.data(), bytes.size());
            static_cast<char*>(ptr)[bytes.size()] = '\0';
            return static_cast<VstIntPtr>(bytes.size());
        }
        case kProbeShowMenu:
            return PostToUiThread([this] {
                CMoxPopupMenu more;
                more.create();
                more.InsertItem(0, 7, "Inner", 0);
                CMoxPopupMenu menu;
                menu.create();
                menu.InsertItem(0, 1, "First", 0);
                menu.InsertItem(1, 2, "Second", 0);
                menu.InsertSubmenu(2, "More", more);
                menu.InsertItem(3, 3, "Third", CMoxPopupMenu::kColumnBreak);
                menuChoice_ = menu.Show(kMenuAt, kMenuAt, GetNativeWindow()) + 1;
            });
        case kProbeShowMessage:
            return PostToUiThread([this] {
                MoxShowMessage("Closing with this box up is fine.", "Sorrel", GetNativeWindow(), kMoxOkCancel,
                               kMoxIconInformation);
            });
        case kProbeFileDialog: {
            const std::string name = ptr != nullptr ? static_cast<const char*>(ptr) : "";
            files_.start();
            return PostToUiThread([this, save = value != 0, name] {
                CMoxFileDialog* dialog = save ? static_cast<CMoxFileDialog*>(new CMoxSaveFileDialog)
                                              : static_cast<CMoxFileDialog*>(new CMoxOpenFileDialog);
                dialog->Prepare(GetNativeWindow(), &files_, 0);
                dialog->SetTitle(save ? "Save Test Bank" : "Open Test Bank");
                dialog->AddFilter("Test bank", "*.tbk");
                dialog->AddFilter("All files", "*");
                dialog->SetFileName(name.c_str());
                dialog->GetOneFile();
            });
        }
        case kProbeChosenFile:
            return files_.Result(static_cast<char*>(ptr), 1024);
        case kProbeMenuChoice:
            return menuChoice_;
        case kProbeWheelTotal:
            return wheelTotal_;
        case kProbeXErrors:
            return static_cast<VstIntPtr>(CMoxX11ErrorTrap::ErrorCount());
        case kProbeChildWindow:
            return OnUi([this] { return GetNativeWindow() != nullptr ? GetNativeWindow()->GetHandle() : 0; });
        case kProbeSharedMemory:
            CMoxX11Image::AllowSharedMemory(value != 0);
            return OnUi([this] {
                return GetNativeWindow() != nullptr &&
                       static_cast<CMoxX11Window*>(GetNativeWindow())->UsesSharedMemory();
            });
        default:
            return 0;
        }
    }

private:
    // The answer of work run on the UI thread; 0 when the editor is closed or does not answer in time.
    template <class Work>
    VstIntPtr OnUi(Work work)
    {
        auto answer = std::make_shared<std::promise<VstIntPtr>>();
        std::future<VstIntPtr> result = answer->get_future();
        if (!PostToUiThread([answer, work] { answer->set_value(static_cast<VstIntPtr>(work())); }))
            return 0;
        return result.wait_for(std::chrono::seconds(3)) == std::future_status::ready ? result.get() : 0;
    }

    TestScene scene_;
    std::atomic<int> wheelTotal_{0};
    std::atomic<int> menuChoice_{-1};
    FileListener files_;
};

class TestEditorSynth : public AudioEffectX {
public:
    explicit TestEditorSynth(audioMasterCallback host) : AudioEffectX(host, 1, 0)
    {
        setUniqueID(0x54734564); // 'TsEd'
        setNumInputs(0);
        setNumOutputs(2);
        setFlag(effFlagsIsSynth | effFlagsCanReplacing, true);
        setEditor(&editor_);
    }
    ~TestEditorSynth() override { setEditor(nullptr); }

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override
    {
        if (opcode == sorrel::test::kProbeOpcode)
            return editor_.Probe(index, value, ptr);
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    }

    void processReplacing(float**, float** outputs, VstInt32 frames) override
    {
        for (VstInt32 i = 0; i < frames; ++i) {
            const float sample = 0.1f * std::sin(phase_);
            phase_ = std::fmod(phase_ + 2.0f * std::numbers::pi_v<float> * 440.0f / getSampleRate(),
                               2.0f * std::numbers::pi_v<float>);
            outputs[0][i] = outputs[1][i] = sample;
        }
    }

private:
    TestEditor editor_{this};
    float phase_ = 0.0f;
};

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host)
{
    if (host == nullptr)
        return nullptr;
    MoxSetPlatform(&MoxX11Platform());
    return (new TestEditorSynth(host))->getAeffect();
}

// This instrument's editor: a 792 x 452 window of three panels drawn from the 99
// images of the image table, with its programs on the "QTRN" clipboard format.
#pragma once

#include "editor/frame/M4417VstEditor.h"

class CSorlVst;

class CSorlVstEditor : public CM4417VstEditor {
public:
    static constexpr const char* kClipboardFormat = "QTRN";

    explicit CSorlVstEditor(CSorlVst* plugin);
    ~CSorlVstEditor() override;

    bool Init() override;
    void OnTempoChanged(float tempo) override;
    int GetImageCount() const override;
    std::span<const char* const> GetImageTable() const override;
    CSorlVst* GetSorlPlugin() const { return sorl_; }

protected:
    CM4417LayerBase* MakePanel(int view) override;

private:
    CSorlVst* sorl_;
};

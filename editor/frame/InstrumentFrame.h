// This instrument's editor: a 792 x 452 window of three panels drawn from the 99
// images of the image table, with its programs on the "QTRN" clipboard format.
#pragma once

#include "editor/frame/Frame.h"

class CSorlVst;

namespace sorrel::editor {

class InstrumentFrame : public Frame {
public:
    static constexpr const char* kClipboardFormat = "QTRN";

    explicit InstrumentFrame(CSorlVst* plugin);
    ~InstrumentFrame() override;

    bool init() override;
    void onTempoChanged(float tempo) override;
    int getImageCount() const override;
    std::span<const char* const> getImageTable() const override;
    CSorlVst* GetInstrument() const { return sorl_; }

protected:
    EditorLayer* makePanel(int view) override;

private:
    CSorlVst* sorl_;
};

} // namespace sorrel::editor

// This instrument's editor: a 792 x 452 window of three panels drawn from the 99
// images of the image table, with its programs on the "QTRN" clipboard format.
#pragma once

#include "editor/frame/Frame.h"

namespace sorrel::plugin { class VstInstrument; }

namespace sorrel::editor {

class InstrumentFrame : public Frame {
public:
    static constexpr const char* kClipboardFormat = "QTRN";

    explicit InstrumentFrame(plugin::VstInstrument* plugin);
    ~InstrumentFrame() override;

    bool init() override;
    void onTempoChanged(float tempo) override;
    int getImageCount() const override;
    std::span<const char* const> getImageTable() const override;
    plugin::VstInstrument* GetInstrument() const { return sorl_; }

protected:
    EditorLayer* makePanel(int view) override;

private:
    plugin::VstInstrument* sorl_;
};

} // namespace sorrel::editor

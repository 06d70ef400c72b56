// This instrument's editor: a 792 x 452 window of three panels drawn from the 99
// images of the image table, with its programs on the "QTRN" clipboard format.
#pragma once

#include "editor/frame/Frame.h"

namespace sorrel::editor {

class InstrumentFrame : public Frame {
public:
    static constexpr const char* kClipboardFormat = "QTRN";

    explicit InstrumentFrame(plugin::EditorPort& port);
    ~InstrumentFrame() override;

    bool init() override;
    void onTempoChanged(float tempo) override;
    int getImageCount() const override;
    std::span<const char* const> getImageTable() const override;

protected:
    EditorLayer* makePanel(int view) override;
};

} // namespace sorrel::editor

// Hears what the edit engine did.
#pragma once

#include "toolkit/core/Modifiers.h"

namespace sorrel::toolkit {

class EditTextEngine;

class EditTextEngineListener {
public:
    virtual ~EditTextEngineListener() = default;
    virtual void onEngineTextChanged(EditTextEngine*) {}
    virtual void onEngineCursorMoved(EditTextEngine*, int) {}
    virtual void onEngineSelectionChanged(EditTextEngine*, int, int) {}
    // What the engine shows changed.
    virtual void onEngineRedraw(EditTextEngine*) {}
    virtual void onEngineEnter(EditTextEngine*, Modifiers) {}
    virtual void onEngineEscape(EditTextEngine*, Modifiers) {}
};

} // namespace sorrel::toolkit

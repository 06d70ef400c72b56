// Hears what the edit engine did.
#pragma once

#include "toolkit/core/MoxModifiers.h"

class CMoxEditTextEngine;

// Every hook defaults to doing nothing, so a listener overrides only those it needs.
class CMoxEditTextEngineListener {
public:
    virtual ~CMoxEditTextEngineListener() = default;
    virtual void OnEngineTextChanged(CMoxEditTextEngine*) {}
    // Receives the new cursor position after clamping.
    virtual void OnEngineCursorMoved(CMoxEditTextEngine*, int) {}
    // Receives the selection's start and end, which are equal when nothing is selected.
    virtual void OnEngineSelectionChanged(CMoxEditTextEngine*, int, int) {}
    // What the engine shows changed.
    virtual void OnEngineRedraw(CMoxEditTextEngine*) {}
    virtual void OnEngineEnter(CMoxEditTextEngine*, MoxModifiers) {}
    virtual void OnEngineEscape(CMoxEditTextEngine*, MoxModifiers) {}
};

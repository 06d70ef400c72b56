// Receives the events of one native window, on the thread that owns it.
#pragma once

#include "toolkit/platform/MoxNativeEvent.h"

class CMoxNativeEventSink {
public:
    virtual ~CMoxNativeEventSink() = default;
    virtual void OnNativeEvent(const MoxNativeEvent& event) = 0;
};

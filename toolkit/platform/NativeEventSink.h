// Receives the events of one native window, on the thread that owns it.
#pragma once

#include "toolkit/platform/NativeEvent.h"

namespace sorrel::toolkit {

class NativeEventSink {
public:
    virtual ~NativeEventSink() = default;
    virtual void onNativeEvent(const NativeEvent& event) = 0;
};

} // namespace sorrel::toolkit

/*
 * Answers the plug-in's host-callback calls for one instance from a config and a transport, and
 * records the automate, begin-edit, end-edit and size-window calls for later inspection. Every
 * public method takes the one mutex, so answers, setters and readers may run on different threads.
 * Fixed answers come from config_ and change only through the setters. Tempo, position, sample
 * rate and time-info availability live in the transport.
 */
#include "host/HostContext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace sorrel::host {

namespace {

// The capability strings audioMasterCanDo answers 1 to; any other string answers 0.
constexpr std::array<std::string_view, 6> kHostCapabilities{
    "sendVstEvents",    "sendVstMidiEvent",    "sendVstTimeInfo",
    "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow",
};

// The vendor and product opcodes hand us 64 bytes.
constexpr std::size_t kHostStringBytes = 64;

// Copies at most 63 bytes and always writes the terminator, so a 100-character name arrives as its
// first 63 characters; a null buffer answers 0 and nothing is written.
VstIntPtr copyHostString(const std::string& text, void* ptr)
{
    if (ptr == nullptr) {
        return 0;
    }
    const std::size_t length = std::min(text.size(), kHostStringBytes - 1);
    auto* destination = static_cast<char*>(ptr);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return 1;
}

VstIntPtr canDo(const void* ptr)
{
    if (ptr == nullptr) {
        return 0;
    }
    // The plug-in's string must be null-terminated; matching is exact and case-sensitive.
    const std::string_view asked(static_cast<const char*>(ptr));
    return std::find(kHostCapabilities.begin(), kHostCapabilities.end(), asked) != kHostCapabilities.end() ? 1 : 0;
}

// The plug-in reads the record after our lock is gone; one copy per calling
// thread keeps two audio threads from reading a record the other rewrites.
VstIntPtr publishForThisThread(const std::optional<VstTimeInfo>& info)
{
    // The record outlives the call, so the returned address stays readable until this thread asks
    // again; when time info is off the answer is 0 and the last record is left as it was.
    thread_local VstTimeInfo published{};
    if (!info) {
        return 0;
    }
    published = *info;
    return reinterpret_cast<VstIntPtr>(&published);
}

} // namespace

// The transport is built from config_ because config has already been moved from; this depends on
// config_ being declared before transport_.
HostContext::HostContext(HostConfig config)
    : config_(std::move(config)),
      transport_(config_.sampleRate, config_.tempo, config_.timeFlags, config_.timeInfoAvailable)
{
}

VstIntPtr HostContext::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Held through the whole switch, including the string copies into the plug-in's buffer.
    std::lock_guard lock(mutex_);
    switch (opcode) {
    case audioMasterVersion:
        return config_.version;
    case audioMasterGetTime:
        return publishForThisThread(transport_.timeInfo());
    case audioMasterGetProductString:
        return copyHostString(config_.productString, ptr);
    case audioMasterGetVendorString:
        return copyHostString(config_.vendorString, ptr);
    case audioMasterGetVendorVersion:
        return config_.vendorVersion;
    case audioMasterGetSampleRate:
        // Truncated to an integer, so 44100.5 Hz answers 44100.
        return static_cast<VstIntPtr>(transport_.sampleRate());
    case audioMasterGetBlockSize:
        return config_.blockSize;
    case audioMasterCanDo:
        return canDo(ptr);
    case audioMasterWantMidi:
        // Once set, this flag stays set; nothing here clears it.
        wantsMidi_ = true;
        return 1;
    case audioMasterUpdateDisplay:
        ++updateDisplayCount_;
        return 1;
    case audioMasterSizeWindow:
        // Recorded whether or not it is granted, so requestedSize also sees refused requests.
        calls_.push_back(HostCall{opcode, index, value, opt});
        return grantsSizeWindow_ ? 1 : 0;
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        calls_.push_back(HostCall{opcode, index, value, opt});
        return 1;
    default:
        return 0;
    }
}

void HostContext::setVersion(VstInt32 version)
{
    std::lock_guard lock(mutex_);
    config_.version = version;
}

void HostContext::setProductString(const std::string& text)
{
    std::lock_guard lock(mutex_);
    config_.productString = text;
}

void HostContext::setVendorString(const std::string& text)
{
    std::lock_guard lock(mutex_);
    config_.vendorString = text;
}

void HostContext::setVendorVersion(VstInt32 version)
{
    std::lock_guard lock(mutex_);
    config_.vendorVersion = version;
}

void HostContext::setSampleRate(double sampleRate)
{
    std::lock_guard lock(mutex_);
    // The sample rate lives in the transport after construction, so config_.sampleRate keeps its
    // first value and sampleRate() reads the transport.
    transport_.setSampleRate(sampleRate);
}

void HostContext::setBlockSize(VstInt32 frames)
{
    std::lock_guard lock(mutex_);
    config_.blockSize = frames;
}

double HostContext::sampleRate() const
{
    std::lock_guard lock(mutex_);
    return transport_.sampleRate();
}

VstInt32 HostContext::blockSize() const
{
    std::lock_guard lock(mutex_);
    return config_.blockSize;
}

void HostContext::setTempo(double bpm)
{
    std::lock_guard lock(mutex_);
    transport_.setTempo(bpm);
}

void HostContext::setTimeFlags(VstInt32 flags)
{
    std::lock_guard lock(mutex_);
    transport_.setFlags(flags);
}

void HostContext::setGrantsSizeWindow(bool grants)
{
    std::lock_guard lock(mutex_);
    grantsSizeWindow_ = grants;
}

void HostContext::setTimeInfoAvailable(bool available)
{
    std::lock_guard lock(mutex_);
    transport_.setAvailable(available);
}

void HostContext::setSamplePosition(double samplePosition)
{
    std::lock_guard lock(mutex_);
    transport_.setSamplePosition(samplePosition);
}

void HostContext::setTimeline(const SongTimeline* timeline)
{
    std::lock_guard lock(mutex_);
    transport_.setTimeline(timeline);
}

void HostContext::advance(VstInt32 frames)
{
    std::lock_guard lock(mutex_);
    transport_.advance(frames);
}

std::vector<HostCall> HostContext::calls() const
{
    std::lock_guard lock(mutex_);
    // A copy, so callers can walk it without the lock while the plug-in keeps adding calls.
    return calls_;
}

void HostContext::clearCalls()
{
    std::lock_guard lock(mutex_);
    // A requestedSize cursor taken before this points past the shortened record; its next scan
    // finds nothing and moves it to the new size.
    calls_.clear();
}

bool HostContext::wantsMidi() const
{
    std::lock_guard lock(mutex_);
    return wantsMidi_;
}

int HostContext::updateDisplayCount() const
{
    std::lock_guard lock(mutex_);
    return updateDisplayCount_;
}

} // namespace sorrel::host

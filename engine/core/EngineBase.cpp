/*
 * Gives every EngineBase operation a default that does nothing: the process calls leave the output
 * buffers untouched, the queue and setter calls drop their arguments, and getVersion reports 0. A
 * derived engine therefore overrides only what it supports, and isSounding, which has no default,
 * is the one operation it must supply.
 */
#include "engine/core/EngineBase.h"

namespace sorrel::engine {

// Defined out of line even though it is defaulted, so the class's virtual destructor has a
// definition to link against.
EngineBase::~EngineBase() = default;

void EngineBase::process(float**, float**, std::int32_t) {}
void EngineBase::processReplacing(float**, float**, std::int32_t) {}
void EngineBase::setParameter(std::uint32_t, std::int32_t, float) {}
void EngineBase::setTuning(std::int32_t, float) {}
void EngineBase::setExtModSource(std::int32_t, std::int32_t) {}
void EngineBase::queueExtModValue(std::int32_t, float, std::uint32_t) {}
void EngineBase::queueNote(std::uint32_t, std::int32_t, std::int32_t) {}
void EngineBase::queueNoteOff(std::uint32_t, std::int32_t, std::int32_t) {}
void EngineBase::queueAllNotesOff(std::uint32_t) {}
void EngineBase::queueAllSoundOff(std::uint32_t) {}
void EngineBase::reset() {}
void EngineBase::resume() {}
void EngineBase::suspend() {}
void EngineBase::setSampleRate(float) {}
void EngineBase::setMgTempoSync(bool) {}
void EngineBase::setMgSyncRate(float) {}
// 0 is the value for an engine that reports no version of its own.
std::uint32_t EngineBase::getVersion() const { return 0; }
void EngineBase::setMute(bool) {}

} // namespace sorrel::engine

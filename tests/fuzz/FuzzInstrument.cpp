/*
 * Builds an adapter as a host would and gives the fuzz targets shared checks that abort the
 * process on failure. The host callback answers the version, sample rate and block size queries
 * and returns 0 to anything else, so setup has no side effects. An instrument from makeInstrument
 * is what bankOf, renderChecked and requireUnchanged work on: they snapshot and compare its bank
 * chunk, or render it in blocks of kBlock frames.
 */
#include "tests/fuzz/FuzzInstrument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sorrel::fuzz {

namespace {

constexpr int kBlock = 256;

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return 44100;
    case audioMasterGetBlockSize:
        return kBlock;
    default:
        return 0;
    }
}

} // namespace

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // Aborting turns a failed check into a crash that the fuzzer records with its input.
    std::abort();
}

void keepDefaultFilesAway()
{
    // The final argument 1 overwrites any value already set.
    setenv("XDG_DATA_HOME", "/nonexistent/sorrel-fuzz", 1);
    setenv("XDG_DATA_DIRS", "/nonexistent/sorrel-fuzz", 1);
}

std::unique_ptr<vst2::Adapter> makeInstrument()
{
    auto instrument = std::make_unique<vst2::Adapter>(&quietHost);
    require(instrument->initialize(), "initialize");
    instrument->setSampleRate(44100.0f);
    instrument->setBlockSize(kBlock);
    instrument->resume();
    return instrument;
}

Bytes bankOf(vst2::Adapter& instrument)
{
    void* data = nullptr;
    const VstInt32 size = instrument.getChunk(&data, false);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Copies the chunk's size bytes into a vector the caller owns, so later snapshots can be
    // compared with this one.
    return Bytes(bytes, bytes + size);
}

void renderChecked(vst2::Adapter& instrument, int frames)
{
    float left[kBlock];
    float right[kBlock];
    float* outputs[2] = {left, right};
    // Whole blocks only, so frames is rounded up. For example, 300 frames renders 512, and 0 or
    // fewer renders nothing.
    for (int done = 0; done < frames; done += kBlock) {
        // No input buffers are passed.
        instrument.processReplacing(nullptr, outputs, kBlock);
        for (int i = 0; i < kBlock; ++i)
            require(std::isfinite(left[i]) && std::isfinite(right[i]), "rendered a sample that is not finite");
    }
}

void requireUnchanged(vst2::Adapter& instrument, const Bytes& before)
{
    require(bankOf(instrument) == before, "a refused input changed the state");
}

} // namespace sorrel::fuzz

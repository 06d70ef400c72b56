// Controller-map (.cmap) files with any bytes. A refused file must leave the map
// exactly as it was.
#include "tests/fuzz/FuzzInstrument.h"
#include "tests/fuzz/MemoryFile.h"

#include <cstddef>
#include <cstdint>

using namespace sorrel::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No default bank or controller map from the machine can change the starting state.
    keepDefaultFilesAway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto instrument = makeInstrument();
    const Bytes before = bankOf(*instrument);
    MemoryFile check(data, size);
    // The check-only pass comes first and must leave the bank exactly as it was.
    const bool acceptable = instrument->instrument().controllers().read(check, sorrel::plugin::ReadMode::CheckOnly);
    requireUnchanged(*instrument, before);
    MemoryFile file(data, size);
    const bool loaded = instrument->instrument().controllers().read(file, sorrel::plugin::ReadMode::Apply);
    // Both read modes must accept or refuse the same bytes.
    require(acceptable == loaded, "the check-only read and the load disagree");
    if (!loaded)
        requireUnchanged(*instrument, before);
    // After any load, querying every controller number from 0 to 127 must not crash.
    for (VstInt32 controller = 0; controller < 128; ++controller)
        instrument->instrument().controllers().parameterFor(controller);
    return 0;
}

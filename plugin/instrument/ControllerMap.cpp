/*
 * Keeps the global block's controller map, an array indexed by controller number that holds the
 * parameter each controller moves. Lookups read the array without the lock. assign and
 * setParameterFor take the instance lock, clear every other entry that holds the same parameter,
 * and post ControllerAssigned notices for the editor. write and read move the whole map through
 * ControllerMapFile, and read applies a file entry by entry through setParameterFor.
 */
#include "plugin/instrument/ControllerMap.h"

#include "plugin/instrument/Instrument.h"
#include "plugin/instrument/Identity.h"
#include "plugin/records/ControllerMapFile.h"
#include "system/File.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <span>

namespace sorrel::plugin {

namespace {

// Both parameter and controller numbers count as mapped only in 0..kMappedControllers-1; any
// stored entry outside that range reads as no assignment.
bool isMapped(int number) { return number >= 0 && number < sorrel::kMappedControllers; }

} // namespace

int ControllerMap::controllerFor(int parameter) const
{
    if (!isMapped(parameter))
        return -1;
    const std::uint8_t* map = instrument_.programs().globalBlock().controllerMap;
    // The index of the first matching entry is the controller number; since assignments clear
    // duplicates, the first match is the only one.
    const auto found = std::find(map, map + sorrel::kMappedControllers, parameter);
    return found != map + sorrel::kMappedControllers ? static_cast<int>(found - map) : -1;
}

int ControllerMap::parameterFor(int controller) const
{
    if (!isMapped(controller))
        return -1;
    // The entry may hold kUnassigned or any other out-of-range byte, which is reported as -1.
    const int parameter = instrument_.programs().globalBlock().controllerMap[controller];
    return isMapped(parameter) ? parameter : -1;
}

// Masking keeps any number inside 0..127, for example 200 & 127 = 72, and the entry comes back
// unchecked, so it can be kUnassigned.
int ControllerMap::mappedParameter(int controller) const { return instrument_.programs().globalBlock().controllerMap[controller & 127]; }

void ControllerMap::assign(int parameter, int controller)
{
    if (!isMapped(parameter))
        return;
    std::lock_guard<sorrel::system::Semaphore> guard(instrument_.instanceLock());
    std::uint8_t* map = instrument_.programs().globalBlock().controllerMap;
    // The notice carries the parameter that lost its controller, so the editor can clear that
    // parameter's label.
    auto unassign = [&](int number) {
        const int old = map[number];
        map[number] = sorrel::kUnassigned;
        instrument_.notices().notify(notice::ControllerAssigned{old, sorrel::kUnassigned});
    };
    // Example: assign(5, 10) with map[10] == 7 and map[3] == 5 clears map[10] first, posting {7,
    // kUnassigned}.
    if (isMapped(controller) && isMapped(map[controller]))
        unassign(controller);
    // In that example, the loop then clears map[3], posting {5, kUnassigned}; map[10] is written
    // and {5, 10} is posted last.
    for (int number = 0; number < sorrel::kMappedControllers; ++number) {
        if (map[number] == parameter)
            unassign(number);
    }
    // With an unmapped controller the parameter is only unassigned, although the last notice still
    // carries the controller number as given.
    if (isMapped(controller))
        map[controller] = static_cast<std::uint8_t>(parameter);
    instrument_.notices().notify(notice::ControllerAssigned{parameter, controller});
}

void ControllerMap::setParameterFor(int controller, int parameter)
{
    if (!isMapped(controller))
        return;
    std::lock_guard<sorrel::system::Semaphore> guard(instrument_.instanceLock());
    std::uint8_t* map = instrument_.programs().globalBlock().controllerMap;
    // An out-of-range parameter clears this controller; otherwise the parameter is taken from any
    // other controller silently, with only this controller's notice posted.
    if (!isMapped(parameter)) {
        parameter = sorrel::kUnassigned;
    } else {
        for (int number = 0; number < sorrel::kMappedControllers; ++number) {
            if (number != controller && map[number] == parameter)
                map[number] = sorrel::kUnassigned;
        }
    }
    map[controller] = static_cast<std::uint8_t>(parameter);
    instrument_.notices().notify(notice::ControllerAssigned{parameter, controller});
}

bool ControllerMap::write(sorrel::system::File& file) const
{
    ControllerMapFile::Map map{};
    std::copy_n(instrument_.programs().globalBlock().controllerMap, map.size(), map.begin());
    const ControllerMapFile::Bytes bytes = ControllerMapFile::encode(map, kPluginId, kVendorVersion);
    // Anything short of writing every encoded byte counts as failure.
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

bool ControllerMap::read(sorrel::system::File& file, ReadMode mode)
{
    ControllerMapFile::Bytes bytes{};
    // A short file gives a smaller length, and decode is shown only the bytes actually read.
    const std::size_t length = file.read(bytes.data(), bytes.size());
    const auto map = ControllerMapFile::decode(std::span(bytes).first(length),
                                               [](std::int32_t id) { return isAcceptedPluginId(id); });
    if (!map)
        return false;
    // CheckOnly stops after decoding, so the map is left untouched and the result only tells
    // whether the file is acceptable.
    if (mode == ReadMode::Apply) {
        // Each entry takes and releases the lock on its own, so MIDI intake may run between
        // entries and see a partly applied map.
        for (int controller = 0; controller < sorrel::kMappedControllers; ++controller)
            setParameterFor(controller, (*map)[static_cast<std::size_t>(controller)]);
    }
    return true;
}

} // namespace sorrel::plugin

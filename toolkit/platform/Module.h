// The module's resources: the images compiled into the library, looked up by name
// and type without regard to case ("knob" finds KNOB.png as type "PNG").
#pragma once

#include "toolkit/graphics/Scale.h"

#include <cstddef>
#include <span>

namespace sorrel::toolkit {

struct Resource {
    const char* name; // file name without its extension
    const char* type; // the extension in capitals: "PNG", "BMP"
    const unsigned char* begin;
    const unsigned char* end;

    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
};

// A resource picked for a drawing scale, with the scale its pixels were made for.
struct ScaledResource {
    const Resource* resource; // null when there is none
    Scale scale;
};

class Module {
public:
    explicit Module(std::span<const Resource> resources) : resources_(resources) {}

    // Null when the module has no resource of that name and type.
    const Resource* findResource(const char* name, const char* type) const;
    // Above scale 1 the resource made for that scale (NAME@1.5X, NAME@2X) when
    // there is one; otherwise NAME, made for scale 1.
    ScaledResource findScaledResource(const char* name, const char* type, Scale scale) const;
    std::span<const Resource> resources() const { return resources_; }

private:
    std::span<const Resource> resources_;
};

// The process-wide module whose resources the toolkit loads: the images compiled
// into this library unless another module was stored.
const Module& getModuleInstance();
// Stores the module for every later lookup; null restores this library's own.
void setModuleInstance(const Module* module);

// Defined by the generated source that holds resources/images/.
const Module& moduleImages();

} // namespace sorrel::toolkit

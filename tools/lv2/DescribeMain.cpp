// sorrel-lv2-describe BUNDLE: writes the bundle's manifest.ttl and sorrel.ttl, the
// plug-in's description with its ports, from the same tables the plug-in reads.
#include "plugin/instrument/Identity.h"
#include "plugin/lv2/ControlPorts.h"
#include "plugin/lv2/Uris.h"
#include "plugin/records/ParameterTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using sorrel::lv2::ControlPort;
using sorrel::lv2::PortKind;

// Prefixes for sorrel.ttl; the manifest declares only the two it uses.
constexpr const char* kPrefixes = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                                  "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
                                  "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                  "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
                                  "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                                  "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Wraps text as a Turtle string, with a backslash put before each quote and backslash: a"b becomes
// "a\"b".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A Turtle decimal: always with a point, so that it reads as a number of that type.
std::string decimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string out = text;
    // %.7g drops the point for whole numbers, so 1.0f prints as 1 and gains .0; a value printed
    // with an exponent is kept as it is.
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

// Strips leading and trailing spaces; an all-space text becomes empty, since npos + 1 wraps to 0.
std::string trimmed(const char* text)
{
    std::string out = text;
    out.erase(0, out.find_first_not_of(' '));
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// Writes the port's properties without a closing ' ;' or bracket, which writeDescription adds
// around it.
void writeControlPort(std::ostream& out, const ControlPort& port, int index)
{
    out << "    a lv2:InputPort, lv2:ControlPort ;\n"
        << "    lv2:index " << index << " ;\n"
        << "    lv2:symbol " << quoted(port.symbol) << " ;\n"
        << "    lv2:name " << quoted(port.name) << " ;\n"
        << "    lv2:default " << decimal(port.defaultValue) << " ;\n"
        << "    lv2:minimum " << decimal(port.minimum) << " ;\n"
        << "    lv2:maximum " << decimal(port.maximum);
    if (port.kind == PortKind::Toggle)
        out << " ;\n    lv2:portProperty lv2:toggled";
    // Integer ports whose descriptor has texts become enumerations, with one scale point per
    // position valued from the minimum up: minimum 0 with 3 positions gives 0.0, 1.0 and 2.0.
    if (port.kind == PortKind::Integer) {
        const sorrel::ParameterDescriptor& descriptor = sorrel::parameterDescriptor(port.parameter);
        out << " ;\n    lv2:portProperty lv2:integer";
        if (descriptor.texts != nullptr) {
            out << ", lv2:enumeration";
            for (int step = 0; step < descriptor.positions; ++step) {
                // Labels are trimmed because the descriptor's texts may carry padding spaces.
                out << " ;\n    lv2:scalePoint [ rdfs:label " << quoted(trimmed(descriptor.texts[step]))
                    << " ; rdf:value " << decimal(port.minimum + static_cast<float>(step)) << " ]";
            }
        }
    }
    // An empty unit adds nothing; otherwise the same text serves as label and symbol and follows
    // the value in the render pattern.
    if (!port.unit.empty()) {
        out << " ;\n    units:unit [ a units:Unit ; rdfs:label " << quoted(port.unit) << " ; units:symbol "
            << quoted(port.unit) << " ; units:render " << quoted("%f " + port.unit) << " ]";
    }
}

// Events, left and right take their fixed indexes. The control ports follow from
// kFirstControlPort, in the order controlPorts() yields them, each a blank node joined by ' , '. A
// final ' .' closes the statement.
void writeDescription(std::ostream& out)
{
    out << kPrefixes << '<' << sorrel::lv2::kPluginUri << ">\n"
        << "    a lv2:Plugin, lv2:InstrumentPlugin ;\n"
        << "    doap:name " << quoted(sorrel::plugin::kEffectName) << " ;\n"
        << "    lv2:minorVersion 0 ;\n    lv2:microVersion 1 ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    lv2:port [\n"
        << "    a lv2:InputPort, atom:AtomPort ;\n"
        << "    atom:bufferType atom:Sequence ;\n"
        << "    atom:supports midi:MidiEvent, time:Position ;\n"
        << "    lv2:designation lv2:control ;\n"
        << "    lv2:index " << sorrel::lv2::kEventsPort << " ;\n"
        << "    lv2:symbol \"events\" ;\n    lv2:name \"Events\"\n  ] , [\n"
        << "    a lv2:OutputPort, lv2:AudioPort ;\n"
        << "    lv2:index " << sorrel::lv2::kLeftPort << " ;\n"
        << "    lv2:symbol \"out_left\" ;\n    lv2:name \"Left\"\n  ] , [\n"
        << "    a lv2:OutputPort, lv2:AudioPort ;\n"
        << "    lv2:index " << sorrel::lv2::kRightPort << " ;\n"
        << "    lv2:symbol \"out_right\" ;\n    lv2:name \"Right\"\n  ]";
    int index = sorrel::lv2::kFirstControlPort;
    for (const ControlPort& port : sorrel::lv2::controlPorts()) {
        out << " , [\n";
        writeControlPort(out, port, index++);
        out << "\n  ]";
    }
    out << " .\n";
}

// Names the plug-in's binary and refers to sorrel.ttl for its description.
void writeManifest(std::ostream& out)
{
    out << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
        << '<' << sorrel::lv2::kPluginUri << ">\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <Sorrel.so> ;\n"
        << "    rdfs:seeAlso <sorrel.ttl> .\n";
}

// The stream is checked only after close, so a failure to open, write or flush is reported once.
bool writeFile(const std::filesystem::path& path, void (*write)(std::ostream&))
{
    std::ofstream out(path);
    write(out);
    out.close();
    if (!out) {
        std::cerr << "sorrel-lv2-describe: cannot write " << path.string() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is taken: the bundle folder.
    if (argc != 2) {
        std::cerr << "usage: sorrel-lv2-describe BUNDLE_FOLDER\n";
        return 1;
    }
    const std::filesystem::path bundle = argv[1];
    std::error_code error;
    // A failure here is not reported on its own; it shows up as writeFile failing to create the
    // file.
    std::filesystem::create_directories(bundle, error);
    // && stops at the first failure, so sorrel.ttl is not written when the manifest cannot be.
    return writeFile(bundle / "manifest.ttl", writeManifest) && writeFile(bundle / "sorrel.ttl", writeDescription)
               ? 0
               : 1;
}

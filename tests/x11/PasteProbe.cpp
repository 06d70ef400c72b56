// A second process for the clipboard test: opens the test editor module in a
// window of its own and prints what it pastes.
#include "host/EditorHost.h"
#include "tests/x11/TestEditorProbe.h"
#include "host/VstPlugin.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    try {
        sorrel::host::VstPlugin plugin(argv[1]);
        plugin.open(44100.0, 512);
        sorrel::host::EditorHost host(plugin);
        char text[256] = {};
        const VstIntPtr length = plugin.dispatch(sorrel::test::kProbeOpcode, sorrel::test::kProbePaste, 0, text);
        host.close();
        if (length < 0)
            return 1;
        std::cout << text << '\n';
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 3;
    }
    return 0;
}

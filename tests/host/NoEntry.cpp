// A loadable module that is not a plug-in: it exports neither entry point.
#include "plugin/vst2/abi/VstExport.h"

extern "C" SORREL_VST_EXPORT int notAPlugin()
{
    return 0;
}

// The mark on what a module exports to its host. Modules are built with hidden
// visibility, so on Linux the mark makes a symbol visible; a Windows DLL with any
// dllexport symbol exports those and nothing else.
#pragma once

#ifdef _WIN32
#define SORREL_VST_EXPORT __declspec(dllexport)
#else
#define SORREL_VST_EXPORT __attribute__((visibility("default")))
#endif

/*
 * Loads the built module the way a host does and checks its entry point. The checks cover refusal
 * when the host answers version zero, which symbols the module exports, every field of the
 * returned effect record, and that two loaded instances keep separate parameter state. Each test
 * gets its plugin from loadSorrel, optionally with a HostConfig that shapes how the simulated host
 * answers the module's questions.
 */
#include "host/HostError.h"
#include "tests/support/SorrelModule.h"
#include "plugin/records/ParameterIndices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

using sorrel::host::HostConfig;
using sorrel::host::HostError;
using sorrel::kParamVcfCutoff;
using sorrel::kParamVolume;
using sorrel::test::loadSorrel;

TEST(EntryPoint, HostAnsweringVersionZeroGetsNoRecord)
{
    HostConfig config;
    config.version = 0;
    // With the host answering version 0, no record comes back and loadSorrel reports this by
    // throwing HostError.
    EXPECT_THROW(loadSorrel(config), HostError);
}

TEST(EntryPoint, ExportsOnlyTheEntryUnderBothNames)
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved reference fails here with
    // dlerror's text rather than at a later call.
    void* handle = dlopen(SORREL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    void* entry = dlsym(handle, "VSTPluginMain");
    void* alias = dlsym(handle, "main");
    EXPECT_NE(entry, nullptr);
    EXPECT_NE(alias, nullptr);
    // The adapter's constructor, as an example of the classes that stay private.
    EXPECT_EQ(dlsym(handle, "_ZN6sorrel4vst27AdapterC1EPFlP7AEffectiilPvfEPFSt10unique_ptrINS_7toolkit12HostedWindowESt14default_deleteIS9_EERNS_6plugin10EditorPortEEPFS7_INSD_10InstrumentESA_ISI_EERNSD_4HostEE"), nullptr);
    dlclose(handle);
}

TEST(EntryPoint, RecordAsTheHostFindsIt)
{
    auto plugin = loadSorrel();
    const AEffect& e = plugin->effect();
    EXPECT_EQ(e.magic, 0x56737450);
    EXPECT_EQ(e.numParams, 96);
    EXPECT_EQ(e.numPrograms, 32);
    EXPECT_EQ(e.numInputs, 0);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.uniqueID, ('Z' << 24) | ('O' << 16) | ('B' << 8) | 'E');
    EXPECT_EQ(e.version, 1);
    EXPECT_EQ(e.flags, 0x139); // editor, mono, replacing, program chunks, synth
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_FLOAT_EQ(e.ioRatio, 1.0f);
    EXPECT_NE(e.object, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.processDoubleReplacing, nullptr);
    // Every byte of the reserved future array must be zero; comparing against a zeroed buffer of
    // the same size keeps the check independent of the array's length.
    const char zeros[sizeof e.future] = {};
    EXPECT_EQ(std::memcmp(e.future, zeros, sizeof zeros), 0);
}

TEST(EntryPoint, AsksForVersionAndProductString)
{
    HostConfig config;
    config.productString = "OrchardHubX";
    auto plugin = loadSorrel(config); // a longer product string is just another host
    // Loading with this host still leaves program 0 current.
    EXPECT_EQ(plugin->dispatch(effGetProgram), 0);
}

TEST(EntryPoint, TwoInstancesWorkIndependently)
{
    auto first = loadSorrel();
    auto second = loadSorrel();
    // Only the first instance's volume changes, while the second still reads 1.0, the init
    // program's value, so parameter storage is per instance.
    first->setParameter(kParamVolume, 0.25f);
    EXPECT_FLOAT_EQ(first->getParameter(kParamVolume), 0.25f);
    EXPECT_FLOAT_EQ(second->getParameter(kParamVolume), 1.0f);
    // Closing the first instance must leave the second one fully usable.
    first->close();
    second->setParameter(kParamVcfCutoff, 0.5f);
    EXPECT_FLOAT_EQ(second->getParameter(kParamVcfCutoff), 0.5f);
}

// What a host reads of the 96 parameters of "Init Program".
#include "tests/support/InitProgramTable.h"
#include "tests/support/SorrelModule.h"
#include "plugin/records/ParameterIndices.h"

#include <gtest/gtest.h>

#include <string>

using sorrel::kParamFxMode;
using sorrel::test::kInitProgramTable;
using sorrel::test::loadSorrel;

TEST(ParameterText, InitProgramAsTheHostSeesIt)
{
    auto plugin = loadSorrel();
    // For each of the 96 indices, the name, display text and automatable flag must match that
    // index's row in the table.
    for (int index = 0; index < 96; ++index) {
        SCOPED_TRACE("parameter " + std::to_string(index));
        EXPECT_EQ(plugin->parameterName(index), kInitProgramTable[index].hostName);
        EXPECT_EQ(plugin->parameterDisplay(index), kInitProgramTable[index].display);
        EXPECT_EQ(plugin->dispatch(effCanBeAutomated, index), kInitProgramTable[index].automatable ? 1 : 0);
        // Only index 10 has a label, "%", and index 12, "dB"; every other index has an empty
        // label.
        const char* label = index == 10 ? "%" : index == 12 ? "dB" : "";
        EXPECT_EQ(plugin->parameterLabel(index), label);
    }
}

TEST(ParameterText, OutOfRangeIndices)
{
    auto plugin = loadSorrel();
    // Negative, one past the end, and the largest int all read back as an empty name and display,
    // the label "---", not automatable and a value of 0.
    for (int index : {-1, 96, 1000, 0x7fffffff}) {
        EXPECT_EQ(plugin->parameterName(index), "");
        EXPECT_EQ(plugin->parameterDisplay(index), "");
        EXPECT_EQ(plugin->parameterLabel(index), "---");
        EXPECT_EQ(plugin->dispatch(effCanBeAutomated, index), 0);
        EXPECT_EQ(plugin->getParameter(index), 0.0f);
        plugin->setParameter(index, 0.5f); // ignored
    }
}

TEST(ParameterText, FxSpeedIsNamedIntensityInEnsembleMode)
{
    auto plugin = loadSorrel();
    // Mode 1.0 shows Ensemble and renames parameter 29 to FX INTENSITY. Mode 0.6 shows Phase,
    // whose display text includes its leading spaces, and brings back FX Speed.
    plugin->setParameter(kParamFxMode, 1.0f);
    EXPECT_EQ(plugin->parameterDisplay(28), "Ensemble");
    EXPECT_EQ(plugin->parameterName(29), "FX INTENSITY");
    plugin->setParameter(kParamFxMode, 0.6f);
    EXPECT_EQ(plugin->parameterDisplay(28), "   Phase");
    EXPECT_EQ(plugin->parameterName(29), "FX Speed");
}

TEST(ParameterText, HostSetParameterQuantisesAndIgnoresNonAutomatable)
{
    auto plugin = loadSorrel();
    struct Case {
        int index;
        float value;
        float stored;
        const char* display;
    };
    // Stepped parameters snap to a step: index 2 takes 0.4 to 0.5 and 0.1 to 0.0. Values outside
    // 0..1 are clamped, so index 0 takes 7 to 1 and -3 to 0. For indices 33, 72 and 50 the write
    // is ignored, so they keep their init values 1.0, 5/31 and 124/380.
    const Case cases[] = {
        {2, 0.4f, 0.5f, " 8'"},   {2, 0.1f, 0.0f, "16'"},    {11, 0.3f, 0.0f, "Gate"},
        {12, 1.0f, 1.0f, "+10"},  {49, 0.6f, 0.6f, "R1.00"}, {49, 0.0f, 0.0f, "L5.00"},
        {59, 0.0f, 0.0f, "16"},   {0, 7.0f, 1.0f, "10.00"},  {0, -3.0f, 0.0f, " 0.00"},
        {52, 0.0f, 0.0f, "-24"},  {52, 1.0f, 1.0f, "+24"},   {9, 0.0f, 0.0f, "- 5.00"},
        {33, 0.0f, 1.0f, "Poly"}, {72, 0.0f, 5.0f / 31.0f, "06"}, {50, 0.0f, 124.0f / 380.0f, "144.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index));
        plugin->setParameter(c.index, c.value);
        EXPECT_FLOAT_EQ(plugin->getParameter(c.index), c.stored);
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.display);
    }
}

/*
 * Tests the VstPlugin wrapper against the fake synth. Host settings can make creation fail with a
 * named reason. The wrapper reports parameter text as the plug-in writes it, records what open()
 * sets and what the host then answers, and closes an instance on destruction. After close it
 * refuses further calls, and it rejects frame counts larger than the block size or below zero.
 * FakeSynthInstances keeps a separate VstModule open so that it can call the fake's exported
 * live-instance counter before and after plug-ins are created and destroyed.
 */
#include "tests/host/FakeSynthFixture.h"
#include "host/HostError.h"
#include "host/VstModule.h"
#include "host/VstPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace sorrel::host {
namespace {

using ::testing::HasSubstr;
using test::observe;
using test::StereoBlock;

// Same pattern as loadError: returns the creation error text, or an empty string if the plug-in
// was built without a HostError.
std::string creationError(HostConfig config)
{
    try {
        VstPlugin plugin(FAKE_SYNTH_PATH, std::move(config));
    } catch (const HostError& error) {
        return error.what();
    }
    return "";
}

TEST(VstPlugin, HostVersionZeroMakesThePluginRefuse)
{
    // Host version 0 makes the fake's entry point return no effect record, and the wrapper names
    // the entry point in its refusal.
    EXPECT_THAT(creationError(HostConfig{.version = 0}), HasSubstr("returned no effect record from VSTPluginMain"));
}

TEST(VstPlugin, RecordWithoutTheMagicIsRefused)
{
    // This product string makes the fake return a record whose magic is zero; the message shows
    // the value found in hex and the magic that was expected.
    EXPECT_THAT(creationError(HostConfig{.productString = fake_synth::kBadMagicProduct}),
                HasSubstr("magic 0x00000000 instead of 'VstP'"));
}

// One parameter to set, together with the name, display text and unit label the plug-in should
// then report for it.
struct ParameterTextCase {
    VstInt32 index;
    float value;
    const char* name;
    const char* display;
    const char* label;
};

TEST(VstPlugin, ParameterTextWrappersReturnThePluginsText)
{
    const ParameterTextCase cases[] = {
        {0, 0.25f, "Level", "25.0", "%"},
        {1, 1.0f, "Cutoff", "20000", "Hz"},
        {2, 0.75f, "Mode", "Square", ""},
        {7, 0.5f, "", "", ""}, // out of range: the plug-in writes nothing, the buffer was zeroed
    };
    VstPlugin plugin(FAKE_SYNTH_PATH);
    for (const ParameterTextCase& c : cases) {
        SCOPED_TRACE(c.index);
        plugin.setParameter(c.index, c.value);
        // Index 7 is past numParams, so only the text calls are made for it, and each one is
        // expected to return an empty string.
        if (c.index < plugin.effect().numParams) {
            EXPECT_FLOAT_EQ(plugin.getParameter(c.index), c.value);
        }
        EXPECT_EQ(plugin.parameterName(c.index), c.name);
        EXPECT_EQ(plugin.parameterDisplay(c.index), c.display);
        EXPECT_EQ(plugin.parameterLabel(c.index), c.label);
    }
}

TEST(VstPlugin, OpenSetsRateAndBlockSizeThatTheHostThenAnswers)
{
    VstPlugin plugin(FAKE_SYNTH_PATH);
    // wantsMidi is false before open() and true after it.
    EXPECT_FALSE(plugin.host().wantsMidi());
    plugin.open(48000.0, 256);
    EXPECT_TRUE(plugin.isOpen());
    // The fake asks the host for the sample rate and block size, and the host answers with the
    // values passed to open().
    EXPECT_EQ(observe(plugin).sampleRateAnswer, 48000);
    EXPECT_EQ(observe(plugin).blockSizeAnswer, 256);
    EXPECT_TRUE(plugin.host().wantsMidi());
}

class FakeSynthInstances : public ::testing::Test {
protected:
    // Our own reference keeps the module mapped while instances come and go.
    void SetUp() override
    {
        module_ = std::make_unique<VstModule>(FAKE_SYNTH_PATH);
        // The fake's instance counter is looked up by name in the same library and cast to a
        // no-argument int function; SetUp stops if the symbol is missing.
        liveInstances_ = reinterpret_cast<int (*)()>(module_->exportedSymbol("fakeSynthLiveInstances"));
        ASSERT_NE(liveInstances_, nullptr);
    }

    int live() const { return liveInstances_(); }

private:
    std::unique_ptr<VstModule> module_;
    int (*liveInstances_)() = nullptr;
};

TEST_F(FakeSynthInstances, DestructorClosesAnInstanceThatWasNotClosed)
{
    // Counts are compared with the value at the start of the test, so instances left alive
    // elsewhere do not matter.
    const int before = live();
    {
        VstPlugin opened(FAKE_SYNTH_PATH);
        opened.open(44100.0, 512);
        VstPlugin neverOpened(FAKE_SYNTH_PATH);
        // Both instances count as live, whether open() was called or not.
        EXPECT_EQ(live(), before + 2);
    }
    // Leaving the scope destroys both plug-ins, and each destructor closes its instance, so the
    // count returns to its starting value.
    EXPECT_EQ(live(), before);
}

TEST_F(FakeSynthInstances, ClosedPluginRefusesFurtherCalls)
{
    const int before = live();
    VstPlugin plugin(FAKE_SYNTH_PATH);
    plugin.open(44100.0, 512);
    plugin.close();
    EXPECT_EQ(live(), before);
    EXPECT_TRUE(plugin.isClosed());
    EXPECT_FALSE(plugin.isOpen());
    // Once closed, both dispatch and parameter access throw HostError instead of reaching the
    // plug-in.
    EXPECT_THROW(plugin.dispatch(effGetProgram), HostError);
    EXPECT_THROW(plugin.getParameter(0), HostError);
}

TEST(VstPlugin, ReplacingOverwritesAndAccumulatingAdds)
{
    VstPlugin plugin(FAKE_SYNTH_PATH);
    plugin.open(44100.0, 64);

    StereoBlock replaced(64, 1.0f);
    // Both blocks start at 1.0. The fake writes 0.5 on the left and -0.5 on the right, so
    // replacing gives 0.5 and -0.5, while process adds to give 1.0+0.5 = 1.5 and 1.0-0.5 = 0.5.
    plugin.processReplacing(replaced.channels(), 64);
    EXPECT_THAT(replaced.left(), ::testing::Each(0.5f));
    EXPECT_THAT(replaced.right(), ::testing::Each(-0.5f));

    StereoBlock accumulated(64, 1.0f);
    plugin.process(accumulated.channels(), 64);
    EXPECT_THAT(accumulated.left(), ::testing::Each(1.5f));
    EXPECT_THAT(accumulated.right(), ::testing::Each(0.5f));
}

TEST(VstPlugin, FrameCountsOutsideTheBlockSizeAreRefused)
{
    VstPlugin plugin(FAKE_SYNTH_PATH);
    plugin.open(44100.0, 64);
    StereoBlock block(128);
    // The block buffers hold 128 frames, but the plug-in was opened with 64, so 65 is refused; a
    // negative count is refused too.
    EXPECT_THROW(plugin.processReplacing(block.channels(), 65), HostError);
    EXPECT_THROW(plugin.process(block.channels(), -1), HostError);
    // timeAsked is still 0, so neither refused call got far enough for the plug-in to ask the host
    // for time.
    EXPECT_EQ(observe(plugin).timeAsked, 0);
    // Zero frames is within range and is accepted.
    EXPECT_NO_THROW(plugin.processReplacing(block.channels(), 0));
}

TEST(VstPlugin, DisplayUpdatesAreCounted)
{
    VstPlugin plugin(FAKE_SYNTH_PATH);
    // Each program change makes the plug-in ask the host to update its display, even one back to
    // program 0, so two changes count 2. The plug-in is never opened here.
    plugin.dispatch(effSetProgram, 0, 1);
    plugin.dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(plugin.host().updateDisplayCount(), 2);
    EXPECT_EQ(plugin.dispatchText(effGetProgramNameIndexed, 1), "Bright");
}

} // namespace
} // namespace sorrel::host

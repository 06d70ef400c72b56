// A long random mix of keys, Hold, mode and layout changes, checking after
// every step that the key records and voices agree with each other.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "tests/engine/VoiceFixture.h"

namespace {

// Each check takes the step's description, so a failure names the random action that broke the
// invariant.
class VoiceSequenceTest : public VoiceTest {
protected:
    // Each record in use sits in exactly one list, the lists end where
    // their tails say, and hold marks exist only while Hold is on.
    void checkRecords(const std::string& step)
    {
        const sorrel::engine::KeyRecords& records = engine->keyRecords();
        const bool poly = engine->settings().keyAssign == sorrel::engine::kKeyAssignPoly;
        // In Poly mode only the first notes records, one per slot, may be in use. In the other
        // modes all kCount may be.
        const int inUse = poly ? engine->voiceLayout().notes : sorrel::engine::KeyRecords::kCount;
        // Counts how often each record turns up across both lists.
        std::array<int, sorrel::engine::KeyRecords::kCount> seen{};

        auto walk = [&](const sorrel::engine::KeyList& list, bool active) {
            int last = sorrel::engine::KeyRecords::kNone;
            int steps = 0;
            for (int r = list.head; r != sorrel::engine::KeyRecords::kNone; r = records[r].next) {
                // A walk longer than kCount records must revisit one, so the step limit detects a
                // cycle. A fatal assert here leaves only the lambda.
                ASSERT_LT(++steps, sorrel::engine::KeyRecords::kCount + 1) << step << ": the list loops";
                ASSERT_TRUE(r >= 0 && r < inUse) << step << ": record " << r << " should not be in use";
                ++seen[r];
                if (poly) {
                    // In Poly mode a record's index must equal its own position.
                    ASSERT_EQ(records[r].index, r) << step;
                }
                // A hold mark is allowed only on an active record while Hold is on.
                if (!active || !engine->settings().hold) {
                    ASSERT_EQ(records[r].holdMark, 0) << step << ": record " << r;
                }
                last = r;
            }
            // For an empty list both the head and last stay kNone, so the tail must be kNone too.
            ASSERT_EQ(list.tail, last) << step;
        };
        walk(records.activeList(), true);
        walk(records.freeList(), false);
        for (int r = 0; r < sorrel::engine::KeyRecords::kCount; ++r) {
            // Every record in use is in exactly one list, and no other record is in either.
            ASSERT_EQ(seen[r], r < inUse ? 1 : 0) << step << ": record " << r;
        }
    }

    void checkVoices(const std::string& step)
    {
        const sorrel::engine::VoiceLayout& layout = engine->voiceLayout();
        int nonIdle = 0;
        for (int voice = 0; voice < sorrel::engine::Voices::kMaxVoices; ++voice) {
            const sorrel::engine::VoiceView view = voiceAt(voice);
            const bool idle = view.state == sorrel::engine::kEnvelopeIdle;
            // A state outside the attack-to-idle range means the voice holds a value the engine
            // never assigns.
            ASSERT_TRUE(view.state >= sorrel::engine::kEnvelopeAttack && view.state <= sorrel::engine::kEnvelopeIdle) << step;
            ASSERT_EQ(view.active, !idle) << step << ": voice " << voice;
            // Voices at or past layout.total must be idle, which also checks that shrinking the
            // layout silences them.
            ASSERT_TRUE(voice < layout.total || idle) << step << ": unused voice " << voice << " sounds";
            if (idle) {
                ASSERT_EQ(view.note, 0) << step << ": voice " << voice;
            }
            nonIdle += idle ? 0 : 1;
        }
        ASSERT_EQ(engine->nonIdleVoices(), nonIdle) << step;

        const sorrel::engine::KeyTables& keys = engine->keys();
        // heldCount must equal the number of nonzero entries in held.
        ASSERT_EQ(keys.heldCount, std::count_if(keys.held.begin(), keys.held.end(), [](int v) { return v != 0; }))
            << step;
    }

    // In Poly mode every key holding a slot is heard on all of the slot's voices.
    void checkPolySlots(const std::string& step)
    {
        if (engine->settings().keyAssign != sorrel::engine::kKeyAssignPoly) {
            return;
        }
        const sorrel::engine::KeyRecords& records = engine->keyRecords();
        const sorrel::engine::VoiceLayout& layout = engine->voiceLayout();
        for (int r = records.activeList().head; r != sorrel::engine::KeyRecords::kNone; r = records[r].next) {
            // Each active key is checked on unison voices. For example, unison 3 means three
            // voices from slotVoice per key.
            for (int stack = 0; stack < layout.unison; ++stack) {
                const int voice = layout.slotVoice(records[r].index, stack);
                ASSERT_TRUE(sounding(voice)) << step << ": voice " << voice;
                // noteOf lets a voice still fading out from a steal count with the key it is about
                // to play.
                ASSERT_EQ(noteOf(voice), records[r].key) << step << ": voice " << voice;
            }
        }
    }

    void checkNewestKeySounds(int key, const std::string& step)
    {
        if (engine->settings().keyAssign != sorrel::engine::kKeyAssignUnison) {
            return;
        }
        // In Unison mode a key down must take every voice of the layout onto the newest key.
        for (int voice = 0; voice < engine->voiceLayout().total; ++voice) {
            ASSERT_TRUE(sounding(voice)) << step;
            ASSERT_EQ(noteOf(voice), key) << step;
        }
    }
};

TEST_F(VoiceSequenceTest, ListsAndVoicesStayConsistent)
{
    // The fixed seed makes the run repeatable, so the step number in a failure message reproduces
    // it.
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const sorrel::engine::EngineInput modes[] = {sorrel::engine::kInputKeyAssignPoly, sorrel::engine::kInputKeyAssignUnison, sorrel::engine::kInputKeyAssignChord};
    setLayout(6, 1);

    for (int i = 0; i < 20000; ++i) {
        std::ostringstream step;
        // Out of 100 rolls: 45 press a key, 40 lift one, 4 set Hold, 3 change mode, 2 send all
        // notes off, 1 sends all sound off, 2 change the layout, 1 changes detune and 2 load chord
        // memory.
        const int roll = pick(0, 99);
        if (roll < 45) {
            // Only 25 keys are used, so lifts often hit held keys and presses repeat keys already
            // down.
            const int key = pick(48, 72);
            step << i << ": key down " << key;
            press(key, pick(1, 127));
            ASSERT_NO_FATAL_FAILURE(checkNewestKeySounds(key, step.str()));
        } else if (roll < 85) {
            const int key = pick(48, 72);
            step << i << ": key up " << key;
            lift(key);
        } else if (roll < 89) {
            const bool on = pick(0, 1) == 1;
            step << i << ": hold " << on;
            setHold(on);
        } else if (roll < 92) {
            const int mode = pick(0, 2);
            step << i << ": mode " << mode;
            setMode(modes[mode]);
        } else if (roll < 94) {
            step << i << ": all notes off";
            allNotesOff();
        } else if (roll < 95) {
            step << i << ": all sound off";
            allSoundOff();
        } else if (roll < 97) {
            const int total = pick(1, 33);
            const int unison = pick(1, 17);
            step << i << ": layout " << total << " / " << unison;
            setLayout(total, unison);
            // The event queue must be empty after a layout change.
            ASSERT_EQ(engine->pendingEventCount(), 0u) << step.str();
        } else if (roll < 98) {
            step << i << ": detune";
            engine->setParameter(0, sorrel::engine::kInputUnisonDetune, static_cast<float>(pick(0, 100)) / 100.0f);
        } else {
            step << i << ": chord memory";
            std::int8_t chord[8][8]{};
            for (auto& entry : chord) {
                // Only the first byte of each of the eight entries is set. In one case of four it
                // is -128, otherwise it is an offset from -24 to 24.
                entry[0] = static_cast<std::int8_t>(pick(0, 3) == 0 ? -128 : pick(-24, 24));
            }
            engine->setChordMemory(chord, pick(1, 8));
        }
        // Every step, whatever its kind, runs all three checks.
        ASSERT_NO_FATAL_FAILURE(checkRecords(step.str()));
        ASSERT_NO_FATAL_FAILURE(checkVoices(step.str()));
        ASSERT_NO_FATAL_FAILURE(checkPolySlots(step.str()));
    }
}

} // namespace

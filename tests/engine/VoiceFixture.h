// An engine whose keys are played through the event queue, one event per
// rendered sample, with helpers to read voices and key lists back.
#pragma once

#include <vector>

#include "tests/engine/EngineFixture.h"
#include "engine/core/InputHandlers.h"

class VoiceTest : public EngineTest {
protected:
    void setLayout(int total, int unison)
    {
        // The parameters are normalised: total 1 to 33 maps to 0 to 1 in steps of 1/32, and unison
        // 1 to 17 maps to 0 to 1 in steps of 1/16. For example, a total of 6 sends 5/32 = 0.15625.
        engine->setParameter(0, sorrel::engine::kInputVoicesTotal, static_cast<float>(total - 1) / 32.0f);
        engine->setParameter(0, sorrel::engine::kInputVoicesUnison, static_cast<float>(unison - 1) / 16.0f);
    }

    // A mode is chosen by driving its own input to 1.0, and the inputs of the other modes are left
    // as they are.
    void setMode(sorrel::engine::EngineInput mode) { engine->setParameter(0, mode, 1.0f); }
    void setHold(bool on) { engine->setParameter(0, sorrel::engine::kInputHold, on ? 1.0f : 0.0f); }

    void press(int key, int velocity = 100)
    {
        engine->queueNote(0, key, velocity);
        // Rendering one sample after queueing lets the event take effect before the caller reads
        // voices or key lists. Every helper below that queues an event follows the same order.
        renderBlock(1);
    }

    void lift(int key)
    {
        engine->queueNoteOff(0, key, 0);
        renderBlock(1);
    }

    void allNotesOff()
    {
        engine->queueAllNotesOff(0);
        renderBlock(1);
    }

    void allSoundOff()
    {
        engine->queueAllSoundOff(0);
        renderBlock(1);
    }

    sorrel::engine::VoiceView voiceAt(int voice) const { return engine->voice(voice); }
    int State(int voice) const { return voiceAt(voice).state; }

    // The note a voice plays now, or will play once its steal fade ends.
    int noteOf(int voice) const
    {
        const sorrel::engine::VoiceView view = voiceAt(voice);
        return view.state == sorrel::engine::kEnvelopeSteal ? view.pendingNote : view.note;
    }

    bool sounding(int voice) const
    {
        const int state = State(voice);
        // Only attack and steal count as sounding, so a voice in any other state, idle included,
        // does not.
        return state == sorrel::engine::kEnvelopeAttack || state == sorrel::engine::kEnvelopeSteal;
    }

    // Follows the next indices from the list's head and collects the chosen member of each record
    // through the member pointer.
    std::vector<int> list(const sorrel::engine::KeyList& list, int sorrel::engine::KeyRecord::*field) const
    {
        const sorrel::engine::KeyRecords& records = engine->keyRecords();
        std::vector<int> values;
        // The size bound stops after kCount + 1 values, so a list that loops returns an overlong
        // vector instead of hanging the test.
        for (int r = list.head; r != sorrel::engine::KeyRecords::kNone && values.size() <= sorrel::engine::KeyRecords::kCount;
             r = records[r].next) {
            values.push_back(records[r].*field);
        }
        return values;
    }

    std::vector<int> activeKeys() const { return list(engine->keyRecords().activeList(), &sorrel::engine::KeyRecord::key); }
    std::vector<int> activeSlots() const { return list(engine->keyRecords().activeList(), &sorrel::engine::KeyRecord::index); }
    std::vector<int> freeSlots() const { return list(engine->keyRecords().freeList(), &sorrel::engine::KeyRecord::index); }
};

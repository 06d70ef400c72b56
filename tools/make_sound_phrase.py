#!/usr/bin/env python3
"""Writes the short test phrase that every factory program is heard with in
docs/sounds.md: a chord, a melody and a held low note at 120 beats a minute. The
tests in tests/integration/FactoryBankTest.cpp play the same phrase.

    tools/make_sound_phrase.py OUTPUT.mid
"""
import pathlib
import struct
import sys

from make_demo_midi import BAR, EIGHTH, PPQ, Track, meta, track_chunk

CHANNEL = 0
# A program change mutes the instrument for its first 40 ms; the phrase waits for it.
LEAD_IN = EIGHTH
# (start in eighths, length in eighths, key, velocity)
PHRASE = [(0, 2, key, 100) for key in (48, 52, 55)] + [
    (2, 1, 60, 90), (3, 1, 62, 90), (4, 1, 63, 90), (5, 1, 65, 90), (6, 2, 67, 90),
    (8, 4, 48, 100),
]
LENGTH = 2 * BAR + EIGHTH


def main():
    output = pathlib.Path(sys.argv[1])
    track = Track("Sorrel sound phrase")
    track.events.append((0, 0, meta(0x51, (60_000_000 // 120).to_bytes(3, "big"))))
    for start, length, key, velocity in PHRASE:
        track.note(CHANNEL, LEAD_IN + start * EIGHTH, length * EIGHTH - PPQ // 16, key, velocity)
    song = b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + track_chunk(track.events, LENGTH)
    output.write_bytes(song)


if __name__ == "__main__":
    main()

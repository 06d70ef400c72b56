#!/usr/bin/env python3
"""Writes examples/demo.mid, the song scripts/run.sh renders with the factory bank: a
tour of five factory programs over a progression in A minor, each section selected by a
MIDI program change: pedalled ensemble strings, an acid bass line, a tempo-synced
arpeggio, the unison lead with pitch bend and the modulation wheel, and a PWM pad that
ends the song while it slows down.

    tools/make_demo_midi.py [OUTPUT.mid]
"""
import pathlib
import struct
import sys

PPQ = 480
EIGHTH = PPQ // 2
SIXTEENTH = PPQ // 4
BAR = 4 * PPQ

CHANNEL = 0
NOTE_ON, NOTE_OFF, CONTROL, PROGRAM, PITCH_BEND = 0x90, 0x80, 0xB0, 0xC0, 0xE0
MOD_WHEEL, SUSTAIN_PEDAL = 1, 64
BEND_CENTRE = 8192

# Factory programs (bank A to D, 1 to 8, numbered from 0).
ENSEMBLE_STRINGS, ACID_BASS, ARP_16THS, UNISON_LEAD, PWM_PAD = 16, 1, 28, 8, 18

# The song starts an eighth late: a program change mutes the instrument for 40 ms, and
# each section's program change comes a sixteenth before its first note.
LEAD_IN = EIGHTH

# Quarter notes a minute from the start of each bar on: a ritardando at the end.
TEMPO_CHANGES = [(0, 100), (14, 92), (15, 84), (16, 72)]

A, C, D, E, F, G = 57, 60, 62, 64, 65, 67  # roots in the octave below middle C
CHORD_TONES = {
    "Am": (A, [57, 60, 64]), "F": (F - 12, [57, 60, 65]), "C": (C - 12, [55, 60, 64]),
    "G": (G - 12, [55, 59, 62]), "E": (E - 12, [56, 59, 64]), "Dm": (D - 12, [57, 62, 65]),
}
VERSE = ["Am", "F", "C", "G", "Am", "F", "C", "E"]
CHORUS = ["Dm", "Am", "F", "E"]
# Per bar of the lead: (start in eighths, length in eighths, note).
MELODY = [
    [(0, 3, 76), (3, 1, 74), (4, 2, 72), (6, 2, 71)],
    [(0, 4, 72), (4, 2, 69), (6, 2, 72)],
    [(0, 3, 79), (3, 1, 77), (4, 4, 76)],
    [(0, 2, 74), (2, 2, 76), (4, 4, 80)],
]
# Acid bass in sixteenths: (start, length, interval above the root, accent).
BASS_PATTERN = [(0, 2, 0, 1), (3, 1, 12, 0), (4, 1, 0, 0), (6, 1, 10, 0), (7, 1, 12, 1),
                (8, 2, 0, 0), (10, 1, 7, 0), (11, 1, 0, 1), (12, 2, 12, 0), (14, 1, 3, 0), (15, 1, 7, 1)]

def quantity(value):
    """A MIDI variable-length quantity."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def meta(kind, data):
    return bytes([0xFF, kind]) + quantity(len(data)) + data


def track_chunk(events, end_tick):
    """events: (tick, order, bytes). Channel messages use running status."""
    data = bytearray()
    now, running = 0, None
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += quantity(tick - now)
        now = tick
        if message[0] < 0xF0 and message[0] == running:
            data += message[1:]
        else:
            data += message
            running = message[0] if message[0] < 0xF0 else None
    data += quantity(end_tick - now) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(data)) + data


class Track:
    def __init__(self, name):
        self.events = [(0, 0, meta(0x03, name.encode("ascii")))]

    # Offs sort before ons at one tick, so a repeated note is released first.
    def note(self, channel, start, length, key, velocity):
        self.events.append((start, 2, bytes([NOTE_ON | channel, key, velocity])))
        self.events.append((start + length, 1, bytes([NOTE_OFF | channel, key, 64])))

    def control(self, channel, tick, controller, value):
        self.events.append((tick, 0, bytes([CONTROL | channel, controller, value])))

    def program(self, channel, tick, program):
        self.events.append((tick, 0, bytes([PROGRAM | channel, program])))

    def bend(self, channel, tick, value):
        self.events.append((tick, 0, bytes([PITCH_BEND | channel, value & 0x7F, value >> 7])))

    def ramp(self, tick, length, steps, write):
        for step in range(steps + 1):
            write(tick + length * step // steps, step / steps)


def conductor():
    track = Track("Sorrel demo")
    track.events.append((0, 0, meta(0x58, bytes([4, 2, 24, 8]))))
    for bar, bpm in TEMPO_CHANGES:
        track.events.append((LEAD_IN + bar * BAR if bar else 0, 0, meta(0x51, (60_000_000 // bpm).to_bytes(3, "big"))))
    return track


def section(track, first_bar, program):
    """The program change a sixteenth before the section's first bar."""
    tick = LEAD_IN + first_bar * BAR
    track.program(CHANNEL, tick - SIXTEENTH, program)
    return tick


def strings(track, first_bar):
    """Bars 1-4: pedalled chords; the pedal lifts before the next section."""
    start = section(track, first_bar, ENSEMBLE_STRINGS)
    for bar, name in enumerate(VERSE[:4]):
        tick = start + bar * BAR
        track.control(CHANNEL, tick, SUSTAIN_PEDAL, 0)
        track.control(CHANNEL, tick + PPQ // 8, SUSTAIN_PEDAL, 127)
        for key in CHORD_TONES[name][1]:
            track.note(CHANNEL, tick, 2 * PPQ, key, 68)
    track.control(CHANNEL, start + 4 * BAR - EIGHTH, SUSTAIN_PEDAL, 0)


def acid_bass(track, first_bar):
    """Bars 5-8: a sixteenth-note bass line, accents louder."""
    start = section(track, first_bar, ACID_BASS)
    for bar, name in enumerate(VERSE[4:]):
        root = CHORD_TONES[name][0] - 24
        for step, steps, interval, accent in BASS_PATTERN:
            velocity = 112 if accent else 80
            track.note(CHANNEL, start + bar * BAR + step * SIXTEENTH, steps * SIXTEENTH - 30, root + interval, velocity)


def arpeggio(track, first_bar):
    """Bars 9-12: each chord held for a bar, the arpeggiator plays it in sixteenths."""
    start = section(track, first_bar, ARP_16THS)
    for bar, name in enumerate(CHORUS):
        root, tones = CHORD_TONES[name]
        for key in [root - 12] + tones:
            track.note(CHANNEL, start + bar * BAR, BAR - SIXTEENTH, key, 90)


def lead(track, first_bar):
    """Bars 13-16: the melody on the unison lead, bent into and out of its notes."""
    start = section(track, first_bar, UNISON_LEAD)
    for bar, notes in enumerate(MELODY):
        for eighth, length, key in notes:
            track.note(CHANNEL, start + bar * BAR + eighth * EIGHTH, length * EIGHTH - 30, key, 100)
    # Bar 3: the long E swells with the modulation wheel.
    swell = start + 2 * BAR + 4 * EIGHTH
    track.ramp(swell, 2 * PPQ, 16, lambda t, x: track.control(CHANNEL, t, MOD_WHEEL, round(90 * x)))
    track.control(CHANNEL, swell + 4 * EIGHTH, MOD_WHEEL, 0)
    # Bar 4: the G sharp is bent up into from a semitone below (bend range 2 semitones).
    scoop = start + 3 * BAR + 4 * EIGHTH
    track.ramp(scoop, PPQ, 16, lambda t, x: track.bend(CHANNEL, t, BEND_CENTRE - 4096 + round(4096 * x)))
    track.bend(CHANNEL, start + 4 * BAR - SIXTEENTH, BEND_CENTRE)


def ending(track, first_bar):
    """The last bar: an A minor chord on the PWM pad, left to ring out."""
    start = section(track, first_bar, PWM_PAD)
    root, tones = CHORD_TONES["Am"]
    for key in [root - 12] + tones + [69]:
        track.note(CHANNEL, start, BAR, key, 80)


def main():
    output = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "examples" / "demo.mid")
    song_track = Track("Sorrel factory programs")
    for part, bar in ((strings, 0), (acid_bass, 4), (arpeggio, 8), (lead, 12), (ending, 16)):
        part(song_track, bar)
    tracks = [conductor(), song_track]
    end = LEAD_IN + 17 * BAR + BAR // 2
    song = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    song += b"".join(track_chunk(track.events, end) for track in tracks)
    output.write_bytes(song)
    print(f"wrote {output} ({len(song)} bytes)")


if __name__ == "__main__":
    main()

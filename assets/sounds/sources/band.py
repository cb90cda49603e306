"""Plays the ABC scores: each instrument is humanised, recorded alone, then seated in the mix."""

import re
import struct
import subprocess
import tempfile
from collections import defaultdict, namedtuple
from fractions import Fraction
from pathlib import Path

import numpy as np

from mastering import overall_loudness
from synth import RATE, chance, gain, highpass, lowpass, padded, room, samples, wrap

SCORES = Path(__file__).parent / "scores"
SOUNDFONT = Path("/usr/share/sounds/sf3/FluidR3Mono_GM.sf3")
TICKS_A_WHOLE_NOTE = 4 * 480
DRUM_CHANNEL = 9
DRUMS = "drums"
ORCHESTRA_KIT = 48
HARP = 46

# The harp's strings would ring on through the next chords. These (controller, value) pairs choose
# the soundfont's release time (NRPN 120/38) and cut it to about a third.
DAMPING = ((99, 120), (98, 38), (38, 0), (6, 57))

Note = namedtuple("Note", "start end pitch velocity")

# Loudness beside the other players in dB, pan from -1 to 1, and the band that is kept in Hz.
Seat = namedtuple("Seat", "level pan low high")
SEATS = {
    8: Seat(-2, 0.25, 200, 12000),  # celesta
    9: Seat(-4, -0.2, 300, 10000),  # glockenspiel
    14: Seat(-7, 0, 200, 9000),  # bells
    24: Seat(-5, -0.4, 130, 10000),  # lute
    32: Seat(-6, 0, 40, 3000),  # bass
    HARP: Seat(-3.5, 0.35, 90, 12000),
    48: Seat(-9, -0.15, 130, 7000),  # strings
    52: Seat(-4, -0.15, 150, 8000),  # choir
    56: Seat(0, 0.1, 180, 8000),  # trumpet
    60: Seat(-1.5, 0.2, 100, 8000),  # horn
    70: Seat(0, 0, 60, 8000),  # bassoon
    74: Seat(0, 0.12, 250, 9000),  # recorder
    110: Seat(-1, -0.25, 190, 6000),  # fiddle
    116: Seat(-7.5, 0, 85, 9000),  # tabor
    DRUMS: Seat(-12, 0.45, 300, 11000),  # tambourine and cymbal
}


def midi_events(data):
    """Yields (tick, status, arguments) for the channel events of each track in turn."""
    at = 14

    def number():
        nonlocal at
        value = 0
        while True:
            value, at = value << 7 | data[at] & 127, at + 1
            if data[at - 1] < 128:
                return value

    while at < len(data):
        end = at + 8 + int.from_bytes(data[at + 4:at + 8], "big")
        at, tick = at + 8, 0
        while at < end:
            tick += number()
            status = data[at]
            if status == 0xFF:
                at += 2
                size = number()
            else:
                at += 1
                size = 1 if status >> 4 in (0xC, 0xD) else 2
                yield tick, status, data[at:at + size]
            at += size


def read_parts(tune, folder):
    """The tune's notes by General MIDI program, timed in ticks."""
    score, midi = folder / "tune.abc", folder / "tune.mid"
    score.write_text(tune)
    log = subprocess.run(["abc2midi", score, "-o", midi], check=True, capture_output=True,
                         text=True).stdout
    if "Error" in log or "Warning" in log:
        raise ValueError(log)
    events = list(midi_events(midi.read_bytes()))
    programs = {status & 15: values[0] for _, status, values in events if status >> 4 == 0xC}
    programs[DRUM_CHANNEL] = DRUMS
    parts, held = defaultdict(list), {}
    for tick, status, values in events:
        kind, channel = divmod(status, 16)
        if kind == 9 and values[1] > 0:
            held[channel, values[0]] = tick, values[1]
        elif kind in (8, 9) and (channel, values[0]) in held:
            start, velocity = held.pop((channel, values[0]))
            parts[programs[channel]].append(Note(start, tick, values[0], velocity))
    return parts


def humanise(notes, beat, tick_seconds):
    """Leans on the beat, strums chords and is never quite exact. Times become seconds."""
    played, chord_start, string = [], None, 0
    for note in sorted(notes, key=lambda note: (note.start, note.pitch)):
        string = string + 1 if note.start == chord_start else 0
        chord_start = note.start
        start = max(0, note.start * tick_seconds + 0.008 * string + chance.normal(0, 0.004))
        end = max(start + 0.02, note.end * tick_seconds - 0.012)
        accent = 0 if note.start % beat < 10 else -6
        velocity = np.clip(note.velocity + accent + chance.normal(0, 3.5), 20, 127)
        played.append(Note(start, end, note.pitch, int(velocity)))
    return played


def midi_file(program, notes):
    """One track with a tick of a millisecond, and three seconds for the last note to ring."""
    channel, program = (DRUM_CHANNEL, ORCHESTRA_KIT) if program == DRUMS else (0, program)
    events = [(note.start, (0x90 | channel, note.pitch, note.velocity)) for note in notes]
    events += [(note.end, (0x80 | channel, note.pitch, 0)) for note in notes]
    events.append((max(note.end for note in notes) + 3, (0xFF, 0x2F, 0)))
    track, now = bytearray((0, 0xC0 | channel, program)), 0
    if program == HARP:
        for setting in DAMPING:
            track += bytes((0, 0xB0, *setting))
    for seconds, message in sorted(events):
        wait = round(seconds * 1000) - now
        now += wait
        track += bytes((128 | wait >> 14, 128 | wait >> 7 & 127, wait & 127, *message))
    return struct.pack(">4sIHHH4sI", b"MThd", 6, 0, 1, 500, b"MTrk", len(track)) + track


def record(program, notes, folder):
    if not SOUNDFONT.exists():  # fluidsynth would quietly take another.
        raise FileNotFoundError(SOUNDFONT)
    midi, take = folder / "part.mid", folder / "part.raw"
    midi.write_bytes(midi_file(program, notes))
    subprocess.run(["fluidsynth", "-niq", "-R0", "-C0", "-r", str(RATE), "-T", "raw", "-O", "float",
                    "-o", "synth.dynamic-sample-loading=1", "-F", take, SOUNDFONT, midi],
                   check=True, capture_output=True)
    return np.fromfile(take, np.float32).reshape(-1, 2).mean(axis=1, dtype=float)


def seated(take, seat):
    take = lowpass(highpass(take, seat.low), seat.high)
    angle = (seat.pan + 1) * np.pi / 4
    take *= gain(seat.level - overall_loudness(take))
    return np.outer(take, (np.cos(angle), np.sin(angle)))


def field(tune, letter):
    return re.search(rf"^{letter}:(.*)", tune, re.MULTILINE)[1]


def perform(tune):
    """The dry stereo mix, and the length in samples of the tune's whole bars."""
    beat_note, tempo = field(tune, "Q").split("=")
    beat = int(Fraction(beat_note) * TICKS_A_WHOLE_NOTE)
    bar = int(Fraction(field(tune, "M")) * TICKS_A_WHOLE_NOTE)
    tick_seconds = 60 / int(tempo) / beat
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        parts = read_parts(tune, folder)
        takes = [seated(record(program, humanise(notes, beat, tick_seconds), folder),
                        SEATS[program]) for program, notes in parts.items()]
    longest = max(map(len, takes))
    bars = max(note.start for notes in parts.values() for note in notes) // bar + 1
    return sum(padded(take, longest) for take in takes), samples(bars * bar * tick_seconds)


def music(name, hall_seconds):
    dry, length = perform((SCORES / f"{name}.abc").read_text())
    bright = dry + 0.4 * highpass(dry, 2500)
    return wrap(room(bright, hall_seconds, 0.3), length)


def jingle(name):
    """Mono, like every effect, because the game does the panning."""
    tunes = (SCORES / "jingles.abc").read_text().split("\n\n")
    dry, _ = perform(next(tune for tune in tunes if f"\nT:{name}\n" in tune) + "\n")
    return room(dry.mean(axis=1), 1, 0.25)

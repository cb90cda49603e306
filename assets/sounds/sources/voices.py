"""Throats: a buzzing larynx and breath, shaped by the resonances of a moving mouth."""

import numpy as np

from synth import clock, curve, lowpass, mix, noise, phase, resonate, unit, wander

# The first four formants of a man's vowels, in Hz.
VOWELS = {
    "a": (760, 1200, 2550, 3400),
    "e": (560, 1800, 2500, 3500),
    "i": (330, 2200, 2950, 3600),
    "o": (480, 830, 2500, 3300),
    "u": (330, 750, 2350, 3200),
    "r": (490, 1250, 1700, 3200),
}
FORMANT_LEVELS = (1, -0.8, 0.5, -0.25)
FORMANT_SHARPNESS = (5, 8, 11, 12)


def larynx(pitch, rasp):
    """Rasp makes every other pulse weaker, as in a growl."""
    angle = phase(pitch)
    buzz = sum(np.sin(n * angle) / n ** 0.9 for n in range(1, int(7000 / pitch.max())))
    return buzz * (1 + rasp * np.sin(angle / 2))


def utter(seconds, vowels, pitches, levels, *, size=1, rasp=0.2, breath=0.15, aspirate=0,
          quaver=(6, 0.01, 0)):
    """One cry, gliding through `vowels`. A smaller `size` is a smaller throat; `aspirate` is the
    length of an opening "h"; `quaver` is (times a second, depth in pitch, depth in level)."""
    t = clock(seconds)
    speed, in_pitch, in_level = quaver
    shake = np.sin(phase(speed * (1 + 0.15 * wander(seconds, 6))))
    jitter = (0.01 + 0.05 * rasp) * wander(seconds, 140)
    pitch = curve(seconds, *pitches) * (1 + in_pitch * shake + jitter)
    voiced = np.clip((t - aspirate) / 0.015, 0, 1)
    air = lowpass(noise(seconds), 5000) * (breath + 0.7 * (1 - voiced))
    source = larynx(pitch, rasp) * voiced * (1 + 0.5 * rasp * wander(seconds, 70)) + air
    tracks = zip(*(VOWELS[vowel] for vowel in vowels))
    mouth = sum(level * resonate(source, curve(seconds, *track) / size, sharpness)
                for track, level, sharpness in zip(tracks, FORMANT_LEVELS, FORMANT_SHARPNESS))
    edges = np.minimum(t / 0.008, 1)
    return unit(mouth * curve(seconds, *levels) * (1 + in_level * shake) * edges)


def cackle():
    """A drawn-out "heee", a tumble of "heh"s and a last "haaa"."""
    witch = dict(size=0.78, rasp=0.45, breath=0.3, aspirate=0.03)
    layers = [(0, 0.8, utter(0.4, "iie", (520, 800, 900, 820), (0.6, 1, 1, 0.9, 0),
                             quaver=(11, 0.03, 0.2), **witch))]
    start = 0.44
    for step, vowels in enumerate(("ie", "ee", "ee", "ea", "ea", "ea", "aa")):
        pitch = 840 * 0.935 ** step
        syllable = utter(0.125, vowels, (pitch * 0.85, pitch * 1.08, pitch * 0.8),
                         (0.5, 1, 0.9, 0), **witch)
        layers.append((start, 1 - 0.04 * step, syllable))
        start += 0.135 + 0.005 * step
    last = utter(0.6, "eaa", (560, 690, 540, 400, 320), (0.7, 1, 0.7, 0.4, 0),
                 quaver=(9, 0.05, 0.5), **witch)
    return mix(*layers, (start, 0.9, last))


def whinny():
    """A squeal that breaks into a falling shudder, and a snort."""
    squeal = utter(0.85, "ieeaar", (650, 1180, 1100, 930, 760, 580, 420),
                   (0.5, 1, 0.9, 0.8, 0.6, 0.4, 0), size=0.8, rasp=0.5, breath=0.35,
                   quaver=(12, 0.1, 0.55))
    chest = utter(0.7, "eaor", (400, 370, 280, 170), (0, 0.7, 1, 0.7, 0), size=1.15, rasp=0.6,
                  quaver=(12, 0.08, 0.8))
    snort = utter(0.28, "ru", (60, 45), (0.6, 1, 0.4, 0), breath=2.5, quaver=(32, 0, 0.9))
    return mix((0, 1, squeal), (0.22, 0.5, chest), (0.88, 0.35, snort))

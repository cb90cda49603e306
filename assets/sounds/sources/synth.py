"""Signals, filters and rooms. A signal is a numpy array at RATE; times are in seconds."""

import zlib

import numpy as np
from scipy import signal

RATE = 44100

chance = np.random.RandomState()


def reseed(name):
    """Gives each sound its own chance, so that changing one leaves the others as they are."""
    chance.seed(zlib.crc32(name.encode()))


def samples(seconds):
    return int(round(seconds * RATE))


def clock(seconds):
    return np.arange(samples(seconds)) / RATE


def gain(decibels):
    return 10 ** (decibels / 20)


def unit(sound):
    return sound / np.abs(sound).max()


def noise(seconds):
    return chance.standard_normal(samples(seconds))


def curve(seconds, *values):
    """Passes through the values, evenly spaced in time."""
    return np.interp(clock(seconds), np.linspace(0, seconds, len(values)), values)


def decay(seconds, attack=0.001):
    """Rises over `attack`, then dies away exponentially to nothing."""
    t = clock(seconds)
    return np.minimum(t / attack, 1) * (np.exp(-5.5 * t / seconds) - np.exp(-5.5))


def wander(seconds, speed):
    """Drifts between -1 and 1, turning about `speed` times a second."""
    return curve(seconds, *chance.uniform(-1, 1, int(seconds * speed) + 2))


def phase(pitch):
    return 2 * np.pi * np.cumsum(pitch) / RATE


def butter(sound, cut, kind):
    return signal.sosfilt(signal.butter(2, cut, kind, fs=RATE, output="sos"), sound, axis=0)


def lowpass(sound, cut):
    return butter(sound, cut, "lowpass")


def highpass(sound, cut):
    return butter(sound, cut, "highpass")


def hiss(seconds, low, high):
    return unit(butter(noise(seconds), (low, high), "bandpass"))


def resonate(sound, centre, sharpness):
    """A band-pass filter whose centre may be a curve (a state-variable filter)."""
    tuning = np.tan(np.pi * np.broadcast_to(centre, sound.shape) / RATE)
    damping = 1 / sharpness
    band_state = low_state = 0.0
    result = []
    for x, g in zip(sound.tolist(), tuning.tolist()):
        band = (band_state + g * (x - low_state)) / (1 + g * (g + damping))
        band_state = 2 * band - band_state
        low_state += 2 * g * band
        result.append(band * damping)
    return np.array(result)


def mix(*layers):
    """Adds up layers, each (start, level, sound); the level is that of the sound's peak."""
    length = max(samples(start) + len(sound) for start, _, sound in layers)
    total = np.zeros(length)
    for start, level, sound in layers:
        total[samples(start):][:len(sound)] += level * unit(sound)
    return total


def padded(sound, length):
    return np.pad(sound, [(0, length - len(sound))] + [(0, 0)] * (sound.ndim - 1))


def wrap(sound, length):
    """Makes a loop of `length` samples: what rings on past the end sounds over the start."""
    turns = -(-len(sound) // length)
    return padded(sound, turns * length).reshape(turns, length, *sound.shape[1:]).sum(axis=0)


def echoes(seconds):
    """A room's answer to a click, in which the treble dies first."""
    t = clock(seconds)
    answer = sum(hiss(seconds, low, high) * level * np.exp(-6.9 * t / (seconds * life))
                 for low, high, level, life in
                 ((150, 900, 0.6, 1), (900, 3500, 0.8, 0.75), (3500, 9000, 0.5, 0.4)))
    answer *= np.clip((t - 0.012) / 0.015, 0, 1)
    return answer / np.sqrt(np.sum(answer ** 2))


def room(sound, seconds=0.35, wet=0.12):
    if sound.ndim == 2:
        return np.column_stack([room(side, seconds, wet) for side in sound.T])
    tail = signal.fftconvolve(sound, echoes(seconds))
    return padded(sound, len(tail)) + wet * tail

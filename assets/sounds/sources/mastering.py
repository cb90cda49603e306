"""Measuring loudness and bringing a sound to its level."""

import numpy as np
from scipy import ndimage, signal

from synth import RATE, gain, highpass, padded, samples

# Vorbis may overshoot what it is given, so peaks are held well under full scale.
CEILING = gain(-2)
# Squeezing a peak more than this would take the snap out of a blow.
MOST_LIMITING = gain(6)

# The K-weighting of ITU-R BS.1770 at 44.1 kHz: a treble shelf and a bass cut.
EAR = [[1.53084, -2.65098, 1.16908, 1, -1.66366, 0.71260], [1, -2, 1, 1, -1.98917, 0.98920]]


def columns(sound):
    return sound.reshape(len(sound), -1)


def powers(sound, window):
    """Heard power in sliding windows. A mono sound counts twice, as both speakers play it."""
    size = samples(window)
    heard = signal.sosfilt(EAR, padded(columns(sound), len(sound) + size), axis=0)
    energy = np.cumsum(2 * np.mean(heard ** 2, axis=1))
    return (energy[size:] - energy[:-size])[::samples(0.01)] / size


def lufs(power):
    return 10 * np.log10(power) - 0.691


def overall_loudness(sound):
    """Leaves out the rests."""
    power = powers(sound, 0.4)
    return lufs(power[power > power.mean() / 10].mean())


def loudest_moment(sound):
    return lufs(powers(sound, 0.2).max())


def limit(sound, looped):
    """Ducks smoothly around each peak that would pass the ceiling."""
    reach, edges = samples(0.008), "wrap" if looped else "nearest"
    allowed = CEILING / np.maximum(np.abs(columns(sound)).max(axis=1), CEILING)
    held = ndimage.minimum_filter1d(allowed, 2 * reach + 1, mode=edges)
    return (sound.T * ndimage.uniform_filter1d(held, reach, mode=edges)).T


def level(sound, measure, target, looped):
    most = MOST_LIMITING * CEILING / np.abs(sound).max()
    boost, result = 1, sound
    for _ in range(4):  # Limiting takes some loudness away again.
        boost = min(boost * gain(target - measure(result)), most)
        result = limit(sound * boost, looped)
    return result


def trim(sound):
    """Cuts the silence off both ends, and fades what is left of them."""
    size = np.abs(columns(sound)).max(axis=1)
    first = np.flatnonzero(size > size.max() * gain(-40))[0]
    last = np.flatnonzero(size > size.max() * gain(-52))[-1]
    kept = sound[first:last]
    t = np.arange(len(kept)) / RATE
    return (kept.T * np.minimum(t / 0.0005, 1) * np.minimum(t[::-1] / 0.04, 1)).T


def one_shot(sound, target):
    return level(trim(highpass(sound, 35)), loudest_moment, target, looped=False)


def loop(sound, measure, target):
    # The filter runs round twice, so that it meets the seam as it meets any other place.
    steady = highpass(np.concatenate((sound, sound)), 35)[len(sound):]
    return level(steady, measure, target, looped=True)

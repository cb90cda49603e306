"""What things sound like when they are struck, scraped, swung or burnt."""

import numpy as np

from synth import (chance, clock, curve, decay, hiss, lowpass, mix, noise, phase, resonate,
                   samples, unit, wander)

# The frequencies at which a body rings, as multiples of its lowest.
PLANK = (1, 1.58, 2.31, 2.76, 3.9, 5.4)
PLATE = (1, 1.47, 2.09, 2.56, 2.99, 3.73, 4.41, 5.63, 6.8)
ROCK = (1, 1.31, 1.83, 2.47, 3.2)
GOBLET = (1, 1.003, 2, 2.83, 5.42)


def ring(pitch, seconds, modes, dullness):
    """A struck body; the duller it is, the weaker and shorter its upper modes."""
    t = clock(seconds)
    partials = (np.sin(2 * np.pi * pitch * mode * t) * chance.choice((-1, 1), p=(0.3, 0.7))
                * mode ** -dullness * np.exp(-3 * dullness * (mode - 1) * t / seconds)
                for mode in modes if pitch * mode < 14000)
    return unit(sum(partials) * decay(seconds, 0.0004))


def burst(seconds, low, high, attack=0.001):
    return hiss(seconds, low, high) * decay(seconds, attack)


def wood(pitch, seconds=0.11):
    return mix((0, 1, ring(pitch, seconds, PLANK, 0.6)), (0, 0.45, burst(0.02, 900, 5000)))


def metal(pitch, seconds=0.3):
    return mix((0, 1, ring(pitch, seconds, PLATE, 0.35)), (0, 0.4, burst(0.012, 2000, 8000)))


def stone(pitch, seconds=0.07):
    return mix((0, 0.7, ring(pitch, seconds, ROCK, 0.4)),
               (0, 1, burst(seconds * 1.3, pitch * 0.7, pitch * 5)))


def glass(pitch, seconds=0.5):
    return mix((0, 1, ring(pitch, seconds, GOBLET, 0.8)), (0, 0.1, burst(0.006, 4000, 10000)))


def coin(pitch):
    return ring(pitch, 0.22, (1, 1.012, 1.73, 2.33, 3.91), 0.5)


def thump(pitch, seconds):
    """A heavy, soft blow, with overtones enough for a small loudspeaker to carry it."""
    falling = pitch * (1 + 1.3 * np.exp(-clock(seconds) / (seconds * 0.1)))
    body = np.tanh(2.5 * np.sin(phase(falling)) * decay(seconds, 0.002))
    return mix((0, 1, body), (0, 0.7, burst(seconds * 0.6, 150, 800)))


def scatter(material, count, seconds, low, high):
    """Pieces that fall thickly at first, then fewer and softer."""
    moments = np.linspace(0, 1, count) ** 1.6 * chance.uniform(0.85, 1, count)
    return mix(*((moment * seconds, (1 - 0.85 * moment) * chance.uniform(0.4, 1),
                  material(low * (high / low) ** chance.rand())) for moment in moments))


def chain_mail(seconds, count=7):
    return scatter(lambda pitch: metal(pitch, 0.05), count, seconds, 2200, 4200)


def whoosh(seconds, pitches, levels, sharpness=2.5):
    air = resonate(noise(seconds), curve(seconds, *pitches), sharpness)
    return unit(lowpass(air, 7000)) * curve(seconds, *levels)


def grit(seconds, grains_a_second, low, high):
    """Gravel, splinters or sparks: a rain of tiny cracks."""
    count = samples(seconds)
    cracks = (chance.rand(count) < grains_a_second / samples(1)) * noise(seconds)
    return unit(np.convolve(cracks, burst(0.005, low, high, 0.0002))[:count])


def creak(seconds, rates, pitch):
    """Timber or a hinge that sticks and slips `rates` times a second."""
    turns = phase(curve(seconds, *rates) * (1 + 0.12 * wander(seconds, 45))) // (2 * np.pi)
    slips = np.diff(turns, prepend=-1) * curve(seconds, 0.5, 1, 0.9, 0.7, 0)
    return unit(np.convolve(slips, ring(pitch, 0.035, PLANK, 0.5)))


def rumble(seconds, high, attack=0.01):
    return burst(seconds, 45, high, attack) * (1 + 0.6 * wander(seconds, 14))


def blast(seconds, pitch):
    """A fireball, whose roar darkens as it spreads."""
    darkening = 220 + 2600 * np.exp(-clock(seconds) / (0.14 * seconds))
    roar = unit(resonate(noise(seconds), darkening, 0.8)) * decay(seconds, 0.003)
    layers = mix((0, 1, roar), (0, 0.4, thump(pitch, 0.5)), (0.03, 0.4, rumble(seconds, 300)))
    return np.tanh(2.2 * layers)

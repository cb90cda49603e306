"""The recipes of the effects, each named after its sound. Layers are (start, level, sound)."""

import numpy as np

from materials import (blast, burst, chain_mail, coin, creak, glass, grit, metal, ring, rumble,
                       scatter, stone, thump, whoosh, wood)
from synth import (clock, curve, decay, hiss, lowpass, mix, phase, resonate, room, samples,
                   wander, wrap)
from voices import cackle, utter, whinny

FRAME = 1 / 40

# The menu


def btn_click():
    return room(mix((0, 1, wood(587, 0.1)), (0, 0.35, thump(190, 0.06)),
                    (0.045, 0.55, wood(880, 0.08))))


def menu_turning_in():
    """Sounds together with menu_turning_out, and lands as the turn ends 27 frames later."""
    landing = 26 * FRAME
    air = whoosh(landing, (350, 500, 900, 1900), (0.15, 0.2, 0.5, 1, 0))
    return room(mix((0, 0.7, air), (landing, 0.8, wood(220, 0.18)),
                    (landing, 0.5, thump(95, 0.16)), (landing + 0.07, 0.25, wood(294))))


def menu_turning_out():
    flutter = grit(0.35, 500, 1500, 6000) * curve(0.35, 1, 0.7, 0.2, 0)
    return room(mix((0, 1, whoosh(0.45, (2200, 1300, 600, 350), (0.4, 1, 0.5, 0.2, 0))),
                    (0, 0.4, flutter), (0.02, 0.35, creak(0.3, (60, 110, 80), 420))))


# The knight


def player_run():
    """Four strides of 14 frames, in which no two steps are alike."""
    step = 7 * FRAME

    def footfall(pitch):
        return mix((0, 0.55, thump(pitch, 0.08)), (0.004, 1, burst(0.09, 400, 1800, 0.004)),
                   (0.025, 0.35, grit(0.06, 700, 900, 4000) * decay(0.06)),
                   (0.03, 0.2, chain_mail(0.05, 4)))

    steps = ((1, 120), (0.8, 138), (0.92, 116), (0.84, 143),
             (0.97, 124), (0.76, 135), (0.9, 118), (0.82, 140))
    run = mix(*((n * step, level, footfall(pitch)) for n, (level, pitch) in enumerate(steps)))
    return wrap(lowpass(run, 6000), samples(len(steps) * step))


def player_horse_run():
    """Four strides of 16 frames: three hoofbeats, then a moment in the air."""
    stride = 16 * FRAME

    def hoof(pitch):
        return mix((0, 1, wood(pitch, 0.07)), (0, 0.5, thump(105, 0.09)),
                   (0.01, 0.25, burst(0.06, 600, 2800)))

    beats = ((0, 0.6, 520), (0.085, 0.7, 610), (0.18, 1, 440))
    layers = [(n * stride + start, level * lean, hoof(pitch * lean ** 0.5))
              for n, lean in enumerate((1, 0.88, 0.96, 0.84)) for start, level, pitch in beats]
    layers += [(n * stride + 0.22, 0.1, chain_mail(0.07, 4)) for n in range(4)]
    return wrap(lowpass(mix(*layers), 5500), samples(4 * stride))


def player_jump():
    hup = utter(0.11, "aou", (190, 250, 300), (0.7, 1, 0.8, 0), size=0.95, aspirate=0.015)
    return room(mix((0, 0.5, thump(140, 0.06)), (0, 0.5, lowpass(hup, 2500)),
                    (0, 0.8, whoosh(0.22, (450, 1100, 2100), (0.4, 1, 0.4, 0), 5)),
                    (0.01, 0.16, chain_mail(0.09))))


def player_landing():
    return room(mix((0, 0.7, thump(95, 0.15)), (0.005, 1, burst(0.2, 350, 2200)),
                    (0.03, 0.35, thump(130, 0.08)), (0.02, 0.4, metal(760, 0.14)),
                    (0.02, 0.35, chain_mail(0.12))))


def player_braking():
    fade = (0.7, 1, 0.9, 0.5, 0)
    return room(mix((0, 0.8, whoosh(0.4, (1700, 1300, 650), fade, 3)),
                    (0, 0.6, grit(0.42, 700, 700, 4000) * curve(0.42, *fade)),
                    (0.02, 0.5, creak(0.32, (620, 540, 330), 1050)), (0, 0.5, thump(125, 0.08))))


def player_sliding():
    fade = (0.6, 1, 0.8, 0.55, 0.3, 0)
    return room(mix((0, 1, whoosh(0.65, (1500, 1100, 750, 450), fade, 1.2)),
                    (0, 0.5, grit(0.65, 1100, 1200, 5000) * curve(0.65, *fade)),
                    (0, 0.6, thump(105, 0.12)), (0, 0.22, chain_mail(0.35, 12))))


def player_strike():
    return room(mix((0, 1, whoosh(0.2, (1100, 3000, 1300, 550), (0.3, 1, 0.5, 0.15, 0), 4)),
                    (0, 0.5, whoosh(0.18, (300, 600, 250), (0.2, 1, 0.3, 0))),
                    (0.035, 0.45, metal(1760, 0.6))))


def player_obstacle_hit():
    """A helm like a saucepan, and the man inside it."""
    oof = utter(0.17, "ou", (200, 165, 115), (0.8, 1, 0.5, 0), breath=0.4)
    return room(mix((0, 0.6, thump(90, 0.18)), (0, 1, metal(370, 0.4)), (0.06, 0.5, oof),
                    (0.05, 0.2, chain_mail(0.18))))


def player_death():
    cry = utter(0.6, "oaaou", (250, 350, 310, 230, 140), (0.6, 1, 0.9, 0.6, 0), size=0.95,
                quaver=(8, 0.035, 0.1))
    helm = [(start, level, metal(494, 0.2))
            for start, level in ((0.56, 0.5), (0.71, 0.36), (0.81, 0.25), (0.87, 0.15))]
    return room(mix((0, 0.8, metal(294, 0.35)), (0, 0.7, thump(85, 0.2)), (0.04, 0.9, cry),
                    (0.4, 0.7, thump(75, 0.2)), (0.4, 0.4, scatter(metal, 6, 0.2, 600, 1500)),
                    *helm))


def trampoline_jump():
    """A twanged spring, heard through a mouth that opens like a jaw harp's."""
    t = clock(0.65)
    wobble = np.sin(2 * np.pi * 15 * t) * np.exp(-3 * t)
    angle = phase((235 - 135 * np.exp(-7 * t)) * (1 + 0.16 * wobble))
    spring = sum(np.sin(n * angle) / n for n in range(1, 20))
    twang = resonate(spring, curve(0.65, 400, 1200, 1600, 1700) * (1 + 0.25 * wobble), 4)
    return room(mix((0, 1, (twang + 0.2 * np.sin(angle)) * decay(0.65, 0.006) ** 0.6),
                    (0, 0.6, thump(80, 0.14)), (0, 0.2, burst(0.2, 1800, 6000, 0.01))))


def horse():
    return room(whinny(), 0.6, 0.15)


# Things


def diamond_catch():
    """Tuned to notes that both pieces of music share."""
    notes = ((0, 0.7, 1174.7), (0.055, 0.8, 1760), (0.11, 1, 2349.3))
    return room(mix(*((start, level, glass(pitch, 0.65)) for start, level, pitch in notes),
                    (0.14, 0.15, scatter(lambda pitch: glass(pitch, 0.15), 8, 0.35, 3500, 7000))),
                0.9, 0.25)


def bonus_crash():
    """A pot pops and its shards tinkle."""
    return room(mix((0, 0.5, thump(170, 0.09)), (0, 1, stone(820, 0.12)),
                    (0.02, 0.7, scatter(lambda pitch: stone(pitch, 0.04), 12, 0.28, 900, 2400)),
                    (0.05, 0.5, glass(1480, 0.3)), (0.11, 0.5, glass(1976, 0.4))))


def chest_crash():
    return room(mix((0, 0.55, thump(100, 0.18)), (0, 1, wood(196, 0.22)),
                    (0, 0.8, grit(0.16, 900, 900, 5000) * decay(0.16)), (0.01, 0.4, metal(830)),
                    (0.04, 0.7, scatter(wood, 9, 0.35, 260, 750)),
                    (0.1, 0.45, scatter(coin, 16, 0.55, 2200, 3800))))


def obstacle_crash():
    return room(mix((0, 0.55, thump(68, 0.3)), (0, 1, stone(300, 0.2)), (0, 0.5, rumble(0.8, 500)),
                    (0.03, 0.9, scatter(stone, 26, 0.7, 220, 1100)),
                    (0.02, 0.4, scatter(wood, 5, 0.35, 180, 420)),
                    (0.05, 0.25, grit(0.8, 400, 1000, 5000) * decay(0.8))), 0.6, 0.16)


def obstacle_moving():
    """A wooden winch hauls stone along."""
    swell = curve(1.4, 0.7, 1, 1, 0.9, 0.6, 0)
    grind = hiss(1.4, 90, 600) * (1 + 0.6 * wander(1.4, 30)) * swell
    pawl = [(n * 0.115, 0.6 - 0.035 * n, wood(340 if n % 2 else 410, 0.06)) for n in range(11)]
    return room(mix((0, 0.7, thump(85, 0.15)), (0, 0.8, grind),
                    (0.1, 0.4, creak(1.1, (35, 70, 50, 85, 40), 290)), *pawl))


def switch_turn():
    ratchet = [(n * 0.04, 0.4, metal(1100 + 90 * n, 0.05)) for n in range(4)]
    return room(mix(*ratchet, (0, 0.35, creak(0.16, (90, 190), 620)), (0.18, 1, wood(250, 0.15)),
                    (0.18, 0.6, metal(560, 0.25)), (0.18, 0.35, thump(110, 0.12))))


def explosion():
    return room(mix((0, 1, blast(1.2, 55)), (0, 0.6, burst(0.07, 800, 7000)),
                    (0.15, 0.25, scatter(wood, 12, 0.75, 240, 900))), 0.9, 0.2)


def half_arc_crashing():
    """An arch cracks, leans and comes down in two falls."""
    return room(mix((0, 0.8, stone(520, 0.12)), (0, 0.4, creak(0.35, (45, 22), 190)),
                    (0.03, 0.4, scatter(stone, 7, 0.28, 500, 1400)),
                    (0.3, 0.6, thump(58, 0.45)), (0.3, 0.8, rumble(1.5, 420)),
                    (0.3, 1, scatter(lambda pitch: stone(pitch, 0.13), 30, 1.1, 150, 700)),
                    (0.62, 0.5, thump(70, 0.3)),
                    (0.4, 0.2, grit(1.3, 300, 900, 4500) * decay(1.3))), 1.1, 0.22)


def fire_shutter_moving():
    """A fireball's dive, which the explosion cuts off after half a second."""
    nearing = (0.3, 0.45, 0.65, 0.85, 1, 1, 0)
    flames = hiss(0.62, 120, 900) * (1 + 0.7 * wander(0.62, 40)) * curve(0.62, *nearing)
    return mix((0, 0.8, whoosh(0.62, (2600, 1900, 1200, 650), nearing, 22)), (0, 1, flames),
               (0, 0.35, grit(0.62, 160, 1500, 6000) * curve(0.62, *nearing)))


def fire_shutter_explosion():
    flare = whoosh(0.9, (500, 1500, 900, 500), (0.4, 1, 0.5, 0.25, 0.1, 0), 1)
    return room(mix((0, 1, blast(0.8, 72)), (0.03, 0.6, flare),
                    (0.05, 0.3, scatter(stone, 9, 0.4, 350, 1200)),
                    (0.15, 0.4, grit(1.1, 90, 1500, 7000) * curve(1.1, 1, 0.5, 0))), 0.7, 0.18)


def grate_moving():
    """A portcullis rattles along its chain and bangs home."""
    links = [(n * 0.062, 0.45 if n % 2 else 0.3, metal(690 + 70 * (n * 3 % 5), 0.11))
             for n in range(15)]
    scrape = hiss(1, 120, 700) * curve(1, 0.7, 1, 1, 1, 1, 0)
    return room(mix(*links, (0, 0.45, scrape), (0.08, 0.25, creak(0.8, (170, 260, 210), 880)),
                    (0.96, 1, metal(165, 0.75)), (0.96, 0.7, thump(70, 0.25))), 1, 0.22)


# Foes and weather


def zombie_born():
    groan = utter(0.95, "uroaaru", (78, 104, 122, 98, 108, 70), (0.3, 0.8, 1, 0.9, 0.7, 0),
                  size=1.12, rasp=0.8, breath=0.4, quaver=(5.5, 0.04, 0.2))
    return room(mix((0, 0.5, thump(75, 0.18)), (0, 0.35, grit(0.45, 500, 400, 2500) * decay(0.45)),
                    (0.04, 1, groan)), 0.7, 0.18)


def zombie_death():
    """A gargle, and bones that fall like a xylophone."""
    gargle = utter(0.5, "earou", (165, 140, 90, 55), (1, 0.9, 0.6, 0), size=1.1, rasp=0.9,
                   breath=0.5, quaver=(24, 0.08, 0.6))
    bones = [(0.2 + 0.06 * n, 0.6 - 0.05 * n, ring(pitch, 0.1, (1, 2.76, 5.4), 0.7))
             for n, pitch in enumerate((1240, 990, 1110, 830, 700, 780, 590))]
    return room(mix((0, 0.8, thump(105, 0.12)), (0, 0.6, whoosh(0.12, (1900, 400), (1, 0.6, 0), 6)),
                    (0.02, 1, gargle), *bones))


def warrior_born():
    """He draws his sword: "ha-rah!"."""
    gruff = dict(size=1.05, rasp=0.55, breath=0.3)
    return room(mix((0, 0.3, whoosh(0.2, (2400, 5200), (0.5, 1, 0), 12)),
                    (0.13, 0.22, metal(1480, 0.45)),
                    (0, 0.8, utter(0.15, "aa", (135, 160, 140), (0.7, 1, 0.9, 0), aspirate=0.035,
                                   **gruff)),
                    (0.16, 1, utter(0.38, "raaa", (140, 205, 195, 130), (0.5, 1, 0.9, 0.6, 0),
                                    **gruff))))


def warrior_death():
    cry = utter(0.42, "aaro", (215, 235, 160, 90), (0.9, 1, 0.6, 0), size=1.05, rasp=0.65)
    return room(mix((0, 0.9, metal(620, 0.28)), (0, 0.6, thump(110, 0.12)), (0.03, 1, cry),
                    (0.33, 0.7, thump(78, 0.2)), (0.33, 0.6, scatter(metal, 9, 0.35, 330, 1200))))


def witch_laughing():
    return room(cackle(), 1.4, 0.28)


def thunder():
    crack = grit(0.5, 1300, 400, 6000) * decay(0.5) * (1 + 0.8 * wander(0.5, 35))
    rolls = ((0.04, 1, 1.6, 1100), (0.45, 0.8, 2, 520), (1, 0.6, 2.1, 340), (1.6, 0.35, 1.8, 220))
    sky = mix((0, 1, crack), *((start, level, rumble(seconds, high, 0.09))
                               for start, level, seconds, high in rolls))
    return room(np.tanh(1.8 * sky), 1.6, 0.45)


def bat_flapping_wings():
    """Three bats, each beating a whole number of times in the loop, and a few squeaks."""
    seconds = 2

    def flap(pitch):
        return mix((0, 1, whoosh(0.07, (pitch * 1.6, pitch, pitch * 0.6), (0, 1, 0.3, 0), 1.8)),
                   (0.018, 0.25, burst(0.025, 1200, 3500, 0.003)))

    def squeak(pitch):
        angle = phase(pitch * curve(0.05, 0.85, 1.15, 1, 0.75))
        return (np.sin(angle) + 0.25 * np.sin(2 * angle)) * curve(0.05, 0, 1, 0.5, 0)

    bats = ((16, 0, 1, 520), (19, 0.04, 0.5, 760), (22, 0.02, 0.35, 1050))
    layers = [(lag + n * seconds / beats, level, flap(pitch))
              for beats, lag, level, pitch in bats for n in range(beats)]
    layers += [(start, 0.15, squeak(pitch))
               for start, pitch in ((0.3, 3900), (0.38, 4200), (1.2, 3500), (1.62, 4400))]
    return wrap(room(mix(*layers)), samples(seconds))

#!/usr/bin/python3
"""Makes the game's sounds again: all of them, or those named (as in `make_sounds.py horse`)."""

import subprocess
import sys
from pathlib import Path

import numpy as np

import band
import effects
import mastering
from synth import RATE, reseed

FOLDER = Path(__file__).resolve().parent.parent

# Name: (overall loudness in LUFS, seconds of reverberation).
MUSIC = {"menu_music": (-18, 1.9), "in_game_music": (-20, 1.2)}

# Name: loudness of the loudest fifth of a second in LUFS. The game plays effects 2.5 dB softer
# than music, so an effect at -12 stands 5.5 dB above the jig. What is heard most often is softest.
JINGLES = {
    "wnd_level_completed": -10, "wnd_level_failed": -11, "wnd_artefact_part_unlocked": -11,
    "wnd_diamonds": -11, "wnd_pause": -13, "ach_unlocked": -11, "ach_hint_show": -12,
    "hint_show": -12, "game_help": -12, "level_reset": -12, "final_cut_msg": -11,
}
LOOPS = {"player_run": -20, "player_horse_run": -18, "bat_flapping_wings": -17}
ONE_SHOTS = {
    "btn_click": -14, "menu_turning_in": -14, "menu_turning_out": -14,
    "player_jump": -14, "player_landing": -15, "player_braking": -13, "player_sliding": -13,
    "player_strike": -12, "player_obstacle_hit": -11, "player_death": -10,
    "trampoline_jump": -11, "horse": -12, "diamond_catch": -11, "bonus_crash": -12,
    "chest_crash": -11, "obstacle_crash": -11, "obstacle_moving": -15, "switch_turn": -13,
    "explosion": -9, "half_arc_crashing": -11, "fire_shutter_moving": -12,
    "fire_shutter_explosion": -10, "grate_moving": -12, "zombie_born": -12, "zombie_death": -11,
    "warrior_born": -11, "warrior_death": -11, "witch_laughing": -10, "thunder": -10,
}


def make(name):
    reseed(name)
    if name in MUSIC:
        loudness, hall_seconds = MUSIC[name]
        return mastering.loop(band.music(name, hall_seconds), mastering.overall_loudness, loudness)
    if name in JINGLES:
        return mastering.one_shot(band.jingle(name), JINGLES[name])
    sound = getattr(effects, name)()
    if name in LOOPS:
        return mastering.loop(sound, mastering.loudest_moment, LOOPS[name])
    return mastering.one_shot(sound, ONE_SHOTS[name])


def encode(sound, path, quality):
    """The stream's serial number is fixed, so that the same sound gives the same bytes."""
    subprocess.run(["oggenc", "--quiet", "--raw", f"--raw-rate={RATE}", f"--raw-chan={sound.ndim}",
                    f"--quality={quality}", "--serial=1", "-o", path, "-"],
                   input=np.round(sound * 32767).astype("<i2").tobytes(), check=True)


def decode(path, channels):
    raw = subprocess.run(["oggdec", "--quiet", "--raw", "-o", "-", path], check=True,
                         capture_output=True).stdout
    return np.frombuffer(raw, "<i2").reshape(-1, channels) / 32768


def faults(sound, heard, looped):
    """What is wrong with the sound as the game will decode it."""
    if len(heard) != len(sound):
        yield "its length changed"
    if np.abs(heard).max() > 0.98:
        yield "it clips"
    if np.abs(heard.mean(axis=0)).max() > 0.002:
        yield "it has a DC offset"
    if looped:
        steps = np.abs(np.diff(np.concatenate((heard[-200:], heard[:200])), axis=0)).max(axis=1)
        if steps[199] > np.delete(steps, 199).max():
            yield "its seam clicks"


def main(names):
    all_well = True
    for name in names or (*MUSIC, *JINGLES, *LOOPS, *ONE_SHOTS):
        sound, path = make(name), FOLDER / f"snd_{name}.ogg"
        encode(sound, path, quality=3 if name in MUSIC else 5)
        heard = decode(path, sound.ndim)
        measure = mastering.overall_loudness if name in MUSIC else mastering.loudest_moment
        found = list(faults(sound, heard, looped=name in MUSIC or name in LOOPS))
        all_well = all_well and not found
        print(f"{name:27}{len(heard) / RATE:6.2f} s{measure(heard):7.1f} LUFS  peak"
              f"{20 * np.log10(np.abs(heard).max()):6.1f} dB", *found, sep="  ", flush=True)
    return 0 if all_well else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

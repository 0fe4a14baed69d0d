#!/usr/bin/env python3
"""Synthesises Tidy Haven's sounds: short soft effects and a gentle looping background tune.

Everything is made here from sine waves and filtered noise (standard library only), written as
16-bit mono WAV and encoded to MP3 with the `lame` command-line encoder. The MP3 files are
committed, so building or running the game never needs this script or the encoder.

    python3 tools/sounds/make_sounds.py            # writes assets/StreamingAssets/Audio/*.mp3
    python3 tools/sounds/make_sounds.py --keep-wav # also keeps the WAV masters next to them

It also writes the audio tests' decoder fixture (tests/platform/audio/fixtures/).
Output is deterministic: a fixed random seed and no time-dependent input.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
AUDIO_DIR = os.path.join(ROOT, "assets", "StreamingAssets", "Audio")
FIXTURE_DIR = os.path.join(ROOT, "tests", "platform", "audio", "fixtures")


# --- building blocks -------------------------------------------------------------------------


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'C4', 'F#5', 'Bb3' -> frequency (A4 = 440 Hz)."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def add(buf, sig, start_s, gain=1.0, wrap=False):
    """Adds sig into buf from start_s seconds; wrap=True folds the overhang onto the start (loops)."""
    start = int(round(start_s * RATE))
    n = len(buf)
    for i, v in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def partial_tone(freq, seconds, partials, attack=0.004, glide_to=None, vibrato=0.0):
    """Additive tone. partials: (ratio, amplitude, decay seconds). The pitch may glide
    exponentially to glide_to over the length; each partial decays exponentially."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (t / seconds)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TWO_PI * 5.0 * t)
        a = min(1.0, t / attack) if attack > 0 else 1.0
        v = 0.0
        for k, (ratio, amp, decay) in enumerate(partials):
            phases[k] += TWO_PI * f * ratio / RATE
            v += amp * math.exp(-t / decay) * math.sin(phases[k])
        out[i] = v * a
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(sig):
        c = cutoff(i) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TWO_PI * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


def bandpass(sig, low_cut, high_cut):
    return lowpass(highpass(sig, low_cut), high_cut)


def envelope(sig, attack, decay, hold=0.0):
    """Linear attack, optional hold, exponential decay."""
    out = []
    for i, x in enumerate(sig):
        t = i / RATE
        if t < attack:
            g = t / attack
        elif t < attack + hold:
            g = 1.0
        else:
            g = math.exp(-(t - attack - hold) / decay)
        out.append(x * g)
    return out


def edge_fade(sig, seconds=0.003):
    """A click-free start and a gentle end: a few milliseconds of fade-in, and a raised-cosine
    fade-out over the last quarter of the sound (at most 0.3 s) so ringing tails never cut off."""
    n = min(len(sig) // 2, int(seconds * RATE))
    for i in range(n):
        sig[i] *= i / n
    tail = min(len(sig) // 4, int(0.3 * RATE))
    for i in range(tail):
        sig[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / tail)
    return sig


def normalize(sig, peak):
    top = max(abs(v) for v in sig) or 1.0
    return [v * peak / top for v in sig]


# --- the effects -----------------------------------------------------------------------------


def button_click(rng):
    """Soft click for buttons: a quick bright tick over a rounder body."""
    buf = silence(0.09)
    add(buf, partial_tone(1760.0, 0.09, [(1.0, 1.0, 0.010), (1.5, 0.3, 0.006)], attack=0.0008), 0.0)
    add(buf, partial_tone(880.0, 0.09, [(1.0, 0.6, 0.022)], attack=0.0015), 0.0)
    add(buf, envelope(bandpass(noise(0.02, rng), 1500, 6000), 0.0005, 0.003), 0.0, 0.25)
    return edge_fade(normalize(buf, 0.45))


def put_down(rng):
    """Wooden tock for setting a piece down: a short knock with a low thump under it."""
    buf = silence(0.26)
    add(buf, partial_tone(610.0, 0.26, [(1.0, 1.0, 0.045), (2.57, 0.45, 0.018), (4.3, 0.2, 0.008)],
                          attack=0.0008), 0.0)
    add(buf, partial_tone(180.0, 0.26, [(1.0, 0.9, 0.055)], attack=0.002, glide_to=115.0), 0.0)
    add(buf, envelope(bandpass(noise(0.03, rng), 800, 5000), 0.0003, 0.004), 0.0, 0.4)
    return edge_fade(normalize(buf, 0.7))


def pick_up(rng):
    """Lift for picking a piece up: a soft rising swoop with a breath of air."""
    buf = silence(0.2)
    swoop = partial_tone(440.0, 0.2, [(1.0, 1.0, 0.09), (2.0, 0.25, 0.05)], attack=0.012, glide_to=880.0)
    add(buf, swoop, 0.0)
    add(buf, envelope(highpass(noise(0.2, rng), 3000), 0.02, 0.04), 0.0, 0.06)
    return edge_fade(normalize(buf, 0.5))


def refusal(rng):
    """Low bump for a refusal: two soft, falling 'uh-uh' bumps."""
    buf = silence(0.42)
    for start, f0 in ((0.0, 196.0), (0.16, 175.0)):
        bump = partial_tone(f0, 0.24, [(1.0, 1.0, 0.07), (2.0, 0.35, 0.04), (3.0, 0.12, 0.03)],
                            attack=0.006, glide_to=f0 * 0.85)
        add(buf, bump, start)
    return edge_fade(normalize(buf, 0.6))


def bell(freq, seconds, length=1.0):
    return partial_tone(freq, seconds, [(1.0, 1.0, 0.55 * length), (2.0, 0.35, 0.3 * length),
                                        (2.76, 0.25, 0.18 * length), (4.07, 0.1, 0.09 * length)],
                        attack=0.002)


def star_chime(rng):
    """Chime for a star: two bright bell notes, a fifth apart."""
    buf = silence(1.1)
    add(buf, bell(note_hz("E6"), 1.1), 0.0, 0.8)
    add(buf, bell(note_hz("B6"), 1.0, 0.8), 0.08, 0.6)
    return edge_fade(normalize(buf, 0.6))


def drawer_slide(rng):
    """Drawer slide: wooden friction that swells and fades, ending on a small knock."""
    length = 0.55
    buf = silence(length)
    rub = lowpass(highpass(noise(0.45, rng), 150), 1400)
    n = len(rub)
    for i in range(n):
        t = i / RATE
        swell = math.sin(math.pi * t / 0.45) ** 1.5
        grain = 0.75 + 0.25 * math.sin(TWO_PI * 23.0 * t)
        rub[i] *= swell * grain
    add(buf, rub, 0.0, 1.0)
    knock = partial_tone(420.0, 0.1, [(1.0, 1.0, 0.03), (2.6, 0.3, 0.012)], attack=0.001)
    add(buf, knock, 0.44, 0.9)
    return edge_fade(normalize(buf, 0.55))


def sparkle(rng, notes, spacing, length, whoosh=0.0, pop=False):
    """Sparkle for effects: quick high pings over an optional airy whoosh or a pop."""
    buf = silence(length)
    if whoosh:
        air = noise(length, rng)
        sweep = lambda i: 2000.0 + 6000.0 * min(1.0, i / (0.25 * RATE))
        air = envelope(highpass(lowpass(air, sweep), 1500), 0.06, 0.12)
        add(buf, air, 0.0, whoosh)
    start = 0.0
    if pop:
        add(buf, partial_tone(260.0, 0.08, [(1.0, 1.0, 0.025)], attack=0.001, glide_to=620.0), 0.0, 0.8)
        start = 0.05
    for k, name in enumerate(notes):
        ping = partial_tone(note_hz(name), 0.3, [(1.0, 1.0, 0.08), (2.0, 0.3, 0.04), (3.0, 0.1, 0.02)],
                            attack=0.001)
        add(buf, ping, start + k * spacing, 0.9 - 0.05 * k)
    return edge_fade(normalize(buf, 0.5))


def pluck(freq, seconds, bright=0.3):
    return partial_tone(freq, seconds, [(1.0, 1.0, 0.35), (2.0, bright, 0.18), (3.0, bright * 0.5, 0.1),
                                        (4.0, bright * 0.25, 0.06)], attack=0.003)


def fanfare(rng):
    """Little fanfare for the end of a level: a rising arpeggio into a bright held chord."""
    buf = silence(2.6)
    for k, name in enumerate(("G4", "C5", "E5", "G5")):
        add(buf, pluck(note_hz(name), 0.35, bright=0.6), k * 0.11, 0.8)
    chord_at = 0.48
    for name in ("C5", "E5", "G5", "C6"):
        f = note_hz(name)
        tone = partial_tone(f, 2.1, [(1.0, 1.0, 0.9), (2.0, 0.45, 0.5), (3.0, 0.2, 0.3), (4.0, 0.1, 0.2)],
                            attack=0.01, vibrato=0.003)
        add(buf, tone, chord_at, 0.55)
    add(buf, bell(note_hz("C7"), 0.8, 0.7), chord_at + 0.05, 0.25)
    add(buf, bell(note_hz("G6"), 0.8, 0.7), chord_at + 0.17, 0.2)
    return edge_fade(normalize(buf, 0.75))


# --- the background tune ---------------------------------------------------------------------

BPM = 80.0
BEAT = 60.0 / BPM
BARS = [  # chord per bar: root for the bass, chord tones for the pad
    ("C3", ("C4", "E4", "G4")),
    ("A2", ("A3", "C4", "E4")),
    ("F2", ("F3", "A3", "C4")),
    ("G2", ("G3", "B3", "D4")),
    ("C3", ("C4", "E4", "G4")),
    ("A2", ("A3", "C4", "E4")),
    ("D3", ("D4", "F4", "A4")),
    ("G2", ("G3", "B3", "D4")),
]
# Melody as (beat, note, beats), beats counted from the start of the loop.
MELODY = [
    (0.0, "E5", 1.0), (1.0, "G5", 0.5), (1.5, "E5", 0.5), (2.0, "D5", 1.0), (3.0, "C5", 1.0),
    (4.0, "C5", 1.0), (5.0, "E5", 0.5), (5.5, "A5", 0.5), (6.0, "G5", 1.5), (7.5, "E5", 0.5),
    (8.0, "F5", 1.0), (9.0, "A5", 0.5), (9.5, "G5", 0.5), (10.0, "F5", 1.0), (11.0, "C5", 1.0),
    (12.0, "D5", 1.5), (13.5, "G5", 0.5), (14.0, "B4", 1.0), (15.0, "D5", 1.0),
    (16.0, "G5", 1.0), (17.0, "E5", 0.5), (17.5, "G5", 0.5), (18.0, "C6", 1.0), (19.0, "G5", 1.0),
    (20.0, "A5", 1.0), (21.0, "E5", 0.5), (21.5, "C5", 0.5), (22.0, "E5", 2.0),
    (24.0, "F5", 1.0), (25.0, "D5", 0.5), (25.5, "F5", 0.5), (26.0, "A5", 1.0), (27.0, "F5", 1.0),
    (28.0, "G5", 1.0), (29.0, "D5", 0.5), (29.5, "B4", 0.5), (30.0, "D5", 2.0),
]


def pad_note(freq, seconds):
    """Warm, slowly breathing pad voice: two slightly detuned sines."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    attack, release = 0.35, 0.6
    for i in range(n):
        t = i / RATE
        g = min(1.0, t / attack) * min(1.0, max(0.0, (seconds - t) / release))
        v = math.sin(TWO_PI * (freq - 0.7) * t) + math.sin(TWO_PI * (freq + 0.7) * t)
        v += 0.15 * math.sin(TWO_PI * 2.0 * freq * t)
        out[i] = 0.5 * v * g
    return out


def background_tune(rng):
    """Gentle looping background music: pad, soft bass, music-box melody, a whisper of shaker.
    Notes that ring past the end wrap onto the start, so the loop joins without a seam."""
    beats = 4 * len(BARS)
    buf = silence(beats * BEAT)
    for bar, (root, chord) in enumerate(BARS):
        t0 = bar * 4 * BEAT
        for name in chord:
            add(buf, pad_note(note_hz(name), 4 * BEAT + 0.4), t0, 0.09, wrap=True)
        for beat in (0, 2):
            bass = partial_tone(note_hz(root), 1.6, [(1.0, 1.0, 0.5), (2.0, 0.25, 0.25)], attack=0.01)
            add(buf, bass, t0 + beat * BEAT, 0.28, wrap=True)
    for beat, name, length in MELODY:
        add(buf, pluck(note_hz(name), length * BEAT + 0.8, bright=0.25), beat * BEAT, 0.26, wrap=True)
        add(buf, pluck(note_hz(name) * 2.0, 0.5, bright=0.1), beat * BEAT, 0.04, wrap=True)
    shake = highpass(noise(0.08, rng), 5000)
    for k in range(beats):
        add(buf, envelope(shake, 0.004, 0.02), (k + 0.5) * BEAT, 0.05 if k % 2 else 0.035, wrap=True)
    return normalize(buf, 0.6)


# --- output ----------------------------------------------------------------------------------

# File name (without .mp3) -> (maker, what it is). The first five are the names the music items
# load; the others are named after the game's sound-effect slots.
SOUNDS = [
    ("UI按钮点击音效", button_click, "button click"),
    ("关卡背景音乐", background_tune, "level background music (loops)"),
    ("关卡结算音效", fanfare, "level end fanfare"),
    ("错误提示音效", refusal, "refusal bump"),
    ("获得星星", star_chime, "star chime"),
    ("Choose", pick_up, "piece picked up"),
    ("PutDown", put_down, "piece put down"),
    ("Drawers", drawer_slide, "drawer slide"),
    ("RemoveEffect", lambda rng: sparkle(rng, ("E7", "C7", "A6", "G6", "E6", "C6"), 0.055, 0.65,
                                         whoosh=0.25), "sparkle: piece removed"),
    ("UpdateFUniture", lambda rng: sparkle(rng, ("C6", "D6", "E6", "G6", "A6", "C7"), 0.06, 0.7),
     "sparkle: piece upgraded"),
    ("ChangeFunitureEffect", lambda rng: sparkle(rng, ("G6", "C7", "E7"), 0.07, 0.55, whoosh=0.4),
     "sparkle: piece variant changed"),
    ("GetFormBoxEffect", lambda rng: sparkle(rng, ("C6", "E6", "G6", "C7"), 0.06, 0.6, pop=True),
     "sparkle: piece taken out of a box"),
]


def write_wav(path, channels, rate, frames):
    """frames: list of per-channel lists of floats in [-1, 1]."""
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for i in range(len(frames[0])):
            for c in range(channels):
                v = max(-1.0, min(1.0, frames[c][i]))
                data += struct.pack("<h", int(round(v * 32767.0)))
        w.writeframes(bytes(data))


def encode_mp3(wav_path, mp3_path, kbps, mono, rate):
    # The rate is given so lame never resamples on its own at low bitrates.
    cmd = ["lame", "--quiet", "--nohist", "-q", "2", "--cbr", "-b", str(kbps), "--resample", str(rate / 1000.0)]
    if mono:
        cmd += ["-m", "m"]
    subprocess.run(cmd + [wav_path, mp3_path], check=True)


def make_fixture():
    """Half a second of stereo at 22.05 kHz (440 Hz left, 660 Hz right), as WAV and MP3, for the
    decoder tests: the MP3 must decode to exactly as many frames as the WAV has."""
    os.makedirs(FIXTURE_DIR, exist_ok=True)
    rate, seconds = 22050, 0.5
    n = int(rate * seconds)
    left = [0.5 * math.sin(TWO_PI * 440.0 * i / rate) for i in range(n)]
    right = [0.5 * math.sin(TWO_PI * 660.0 * i / rate) for i in range(n)]
    fade = int(0.01 * rate)
    for i in range(fade):
        g = i / fade
        for ch in (left, right):
            ch[i] *= g
            ch[-1 - i] *= g
    wav = os.path.join(FIXTURE_DIR, "tone_stereo_22k.wav")
    write_wav(wav, 2, rate, [left, right])
    encode_mp3(wav, os.path.join(FIXTURE_DIR, "tone_stereo_22k.mp3"), 64, mono=False, rate=rate)
    print("fixture: tone_stereo_22k.wav/.mp3")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=AUDIO_DIR, help="folder for the .mp3 files")
    parser.add_argument("--keep-wav", action="store_true", help="keep the WAV masters beside the MP3s")
    parser.add_argument("--only", nargs="*", help="make only these sounds (file names without .mp3)")
    args = parser.parse_args()
    if shutil.which("lame") is None:
        sys.exit("make_sounds: the 'lame' MP3 encoder is needed (scripts/setup.sh installs it)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for index, (name, maker, what) in enumerate(SOUNDS):
            if args.only and name not in args.only:
                continue
            rng = random.Random(1000 + index)
            samples = maker(rng)
            wav = os.path.join(args.out if args.keep_wav else work, name + ".wav")
            write_wav(wav, 1, RATE, [samples])
            music = name == "关卡背景音乐"
            encode_mp3(wav, os.path.join(args.out, name + ".mp3"), 64 if music else 56, mono=True, rate=RATE)
            print(f"{name}.mp3: {what}, {len(samples) / RATE:.2f} s")
        if not args.only:
            make_fixture()


if __name__ == "__main__":
    main()

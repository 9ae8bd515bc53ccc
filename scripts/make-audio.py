#!/usr/bin/env python3
"""Makes the game's sound clips and music loops (assets/audio/*.wav): short synthesised sounds,
16-bit 44.1 kHz mono, the same bytes on every run. Run it again after changing a sound:

    python3 scripts/make-audio.py [OUTPUT_FOLDER]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100


def note(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def envelope(i, n, attack=0.005, release=0.05):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq, seconds, shape="sine", volume=0.5, slide=0.0, attack=0.005, release=0.05):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq + slide * (i / max(1, n - 1))
        phase += f / RATE
        p = phase % 1.0
        if shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
        else:
            v = math.sin(2.0 * math.pi * p)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def place(track, sound, at):
    start = int(at * RATE)
    if len(track) < start + len(sound):
        track.extend([0.0] * (start + len(sound) - len(track)))
    for i, v in enumerate(sound):
        track[start + i] += v


def loop(bpm, bars, chords, lead, drums, volume):
    """A loop of `bars` bars of four beats: one chord a bar, a lead line of eighth notes (None
    rests) and a kick and hat pattern."""
    beat = 60.0 / bpm
    seconds = bars * 4 * beat
    track = [0.0] * int(seconds * RATE)
    rng = random.Random(bpm)
    for bar in range(bars):
        root = chords[bar % len(chords)]
        for interval in (0, 4, 7):
            place(track, tone(note(root + interval - 12), 4 * beat, "triangle", 0.10 * volume,
                              attack=0.05, release=0.3), bar * 4 * beat)
        for eighth in range(8):
            pitch = lead[(bar * 8 + eighth) % len(lead)]
            if pitch is not None:
                place(track, tone(note(root + pitch), beat / 2 * 0.9, "square", 0.05 * volume,
                                  release=0.04), (bar * 4 + eighth / 2) * beat)
        if drums:
            for b in range(4):
                place(track, tone(60.0, 0.12, "sine", 0.35 * volume, slide=-30.0, release=0.1),
                      (bar * 4 + b) * beat)
                hat = [rng.uniform(-1.0, 1.0) * 0.04 * volume * envelope(i, 1500, 0.001, 0.03)
                       for i in range(1500)]
                place(track, hat, (bar * 4 + b + 0.5) * beat)
    return track[: int(seconds * RATE)]


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def write(folder, name, samples):
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    print(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")
    os.makedirs(folder, exist_ok=True)
    clips = {
        "click": tone(1200.0, 0.010, "square", 0.5, attack=0.0005, release=0.003),
        "back": tone(900.0, 0.08, "square", 0.4, slide=-500.0, release=0.02),
        "fail": tone(110.0, 0.25, "saw", 0.5, release=0.05),
        "score": tone(note(76), 0.08, "square", 0.4) + tone(note(83), 0.14, "square", 0.4),
        "countdown_tick": tone(note(72), 0.12, "sine", 0.6, release=0.08),
        "countdown_go": tone(note(84), 0.35, "square", 0.5, release=0.2),
        "win": sum((tone(note(m), 0.14 if i < 3 else 0.5, "triangle", 0.6, release=0.06)
                    for i, m in enumerate((72, 76, 79, 84))), []),
        # About 20 s each: a calm menu loop and an upbeat play loop.
        "music_menu": loop(96, 8, (60, 57, 65, 67), (12, None, 7, None, 4, None, 7, None), False,
                           1.0),
        "music_play": loop(132, 11, (62, 62, 67, 69), (0, 7, 12, 7, 3, 7, 12, 14), True, 1.0),
    }
    for name, samples in clips.items():
        write(folder, name, normalise(samples, 0.5 if name.startswith("music") else 0.8))


if __name__ == "__main__":
    main()

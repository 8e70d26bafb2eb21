"""The two music loops, written as small tables: chords per bar and a melody of
(beat, length in beats, note). Rendered into a circular buffer so each loops without a seam."""
import numpy as np

from synth import Loop, RATE, bell, env_exp, fft_band, noise, note_hz, pad, pluck, sine, sweep

PLAY = {
    "bpm": 108,
    "chords": ["C", "G", "Am", "F"] * 4,
    "melody_from_bar": 4,
    "melody": [
        [(0, 1, "E5"), (1, 1, "G5"), (2, 0.5, "A5"), (2.5, 0.5, "G5"), (3, 1, "E5")],
        [(0, 1.5, "D5"), (1.5, 0.5, "G5"), (2, 2, "D5")],
        [(0, 1, "C5"), (1, 1, "E5"), (2, 1.5, "A5"), (3.5, 0.5, "G5")],
        [(0, 1, "A5"), (1, 0.5, "G5"), (1.5, 0.5, "E5"), (2, 2, "D5")],
        [(0, 0.5, "E5"), (0.5, 0.5, "G5"), (1, 1.5, "C6"), (2.5, 0.5, "A5"), (3, 1, "G5")],
        [(0, 1, "G5"), (1, 1, "D5"), (2, 0.5, "E5"), (2.5, 0.5, "D5"), (3, 1, "G4")],
        [(0, 1, "A4"), (1, 1, "C5"), (2, 1, "E5"), (3, 1, "D5")],
        [(0, 1.5, "C5"), (1.5, 0.5, "D5"), (2, 2, "C5")],
        # an echo of the first phrase, an octave down and softer, leading back to the start
        [(0, 1, "E4"), (1, 1, "G4"), (2, 0.5, "A4"), (2.5, 0.5, "G4"), (3, 1, "E4")],
        [(0, 1.5, "D4"), (1.5, 0.5, "G4"), (2, 2, "D4")],
        [(0, 1, "C4"), (1, 1, "E4"), (2, 1.5, "A4"), (3.5, 0.5, "G4")],
        [(0, 1, "A4"), (1, 0.5, "G4"), (1.5, 0.5, "E4"), (2, 2, "D4")],
    ],
    "drums": True,
}

MENU = {
    "bpm": 84,
    "chords": ["F", "Dm", "Bb", "C"] * 3,
    "melody_from_bar": 4,
    "melody": [
        [(0, 2, "A5"), (2, 1, "G5"), (3, 1, "F5")],
        [(0, 3, "D5"), (3, 1, "F5")],
        [(0, 1.5, "G5"), (1.5, 0.5, "F5"), (2, 2, "D5")],
        [(0, 2, "E5"), (2, 2, "C5")],
        [(0, 1, "F5"), (1, 1, "A5"), (2, 2, "C6")],
        [(0, 1, "A5"), (1, 1, "F5"), (2, 2, "D5")],
        [(0, 1.5, "D5"), (1.5, 0.5, "F5"), (2, 2, "G5")],
        [(0, 3, "E5"), (3, 1, "C5")],
    ],
    "drums": False,
}

CHORD_NOTES = {
    "C": ("C", "E", "G"), "G": ("G", "B", "D"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"),
    "Dm": ("D", "F", "A"), "Bb": ("Bb", "D", "F"),
}


def chord_hz(chord, octave):
    notes = CHORD_NOTES[chord]
    out, last = [], 0.0
    for n in notes:
        f = note_hz(f"{n}{octave}")
        while f < last:
            f *= 2
        out.append(f)
        last = f
    return out


def render(song, rng):
    beat = 60.0 / song["bpm"]
    bar = 4 * beat
    loop = Loop(bar * len(song["chords"]))
    for i, chord in enumerate(song["chords"]):
        t0 = i * bar
        loop.add(t0, pad(chord_hz(chord, 4), bar + 0.5, attack=0.5, release=0.9), 0.10)
        root = chord_hz(chord, 2)[0]
        for b in (0, 2) if song["drums"] else (0,):
            length = 2 * beat if song["drums"] else bar
            loop.add(t0 + b * beat, pluck(root, length, 0.5), 0.30)
        # the arpeggio: chord tones going up and back in eighth notes
        tones = chord_hz(chord, 4) + [chord_hz(chord, 5)[0]]
        pattern = [0, 1, 2, 3, 2, 1, 2, 1] if song["drums"] else [0, 2, 1, 3, 2, 1, 3, 2]
        for k, idx in enumerate(pattern):
            loop.add(t0 + k * beat / 2, pluck(tones[idx], 0.6, 0.22), 0.07 if k % 2 else 0.1)
        if song["drums"]:
            for b in (0, 2):
                kick = sine(sweep(130, 48, 0.18), 0.18) * env_exp(0.18, 0.06, 0.002)
                loop.add(t0 + b * beat, kick, 0.32)
            for b in range(8):
                hat = fft_band(noise(0.05, rng), 6000, 14000) * env_exp(0.05, 0.012, 0.0005)
                loop.add(t0 + b * beat / 2, hat, 0.08 if b % 2 else 0.04)
        else:
            for b in range(4):
                shaker = fft_band(noise(0.09, rng), 4000, 11000) * env_exp(0.09, 0.03, 0.01)
                loop.add(t0 + (b + 0.5) * beat, shaker, 0.035)
    first = song["melody_from_bar"]
    for j, notes in enumerate(song["melody"]):
        t0 = (first + j) * bar
        for at, length, name in notes:
            f = note_hz(name)
            seconds = length * beat + 0.4
            tone = pluck(f, seconds, 0.5) * 0.6 + bell(f, seconds, 0.35 * length + 0.2, 0.3) * 0.5
            tone *= np.clip((length * beat + 0.35 - np.arange(len(tone)) / RATE) / 0.35, 0, 1)
            loop.add(t0 + at * beat, tone, 0.28)
    return loop.buf


SONGS = {"music_play": PLAY, "music_menu": MENU}

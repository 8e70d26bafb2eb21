"""The game's short sound effects. Each function returns mono samples (any level; they are
normalised when written)."""
import numpy as np

from synth import (RATE, bell, env_adsr, env_exp, fade_out, fft_band, noise, note_hz, place,
                   sine, soft_clip, svf_bandpass, sweep, t_axis)


def dig(rng):
    """Soft crunchy scrape, 1.2 s, loops seamlessly: band-limited noise (filtered circularly)
    with grains of grit scattered around the loop."""
    seconds = 1.2
    n = int(seconds * RATE)
    bed = fft_band(noise(seconds, rng), 500, 2600, 0.5)
    bed /= np.max(np.abs(bed))
    wobble = 0.75 + 0.25 * np.sin(2 * np.pi * 5 * np.arange(n) / n)  # whole cycles: no seam
    out = bed * wobble * 0.35
    grains = np.zeros(n)
    for _ in range(70):
        length = int(rng.uniform(0.004, 0.02) * RATE)
        start = int(rng.uniform(0, n))
        g = rng.uniform(-1, 1, length) * np.exp(-np.arange(length) / (length / 3)) * rng.uniform(0.3, 1)
        idx = (start + np.arange(length)) % n
        np.add.at(grains, idx, g)
    out += fft_band(grains, 900, 5000, 0.5) * 0.8
    return out


def ball_click(rng, variant):
    """A tiny hard click of two balls: a short high tone and a speck of noise."""
    seconds = 0.07
    f = (2600, 3100, 3500, 2900)[variant]
    tone = sine(f * rng.uniform(0.97, 1.03), seconds) * env_exp(seconds, 0.008, 0.0005)
    body = sine(f * 0.45, seconds) * env_exp(seconds, 0.012, 0.0005) * 0.5
    tick = fft_band(noise(seconds, rng), 3000, 12000) * env_exp(seconds, 0.002, 0.0002)
    return tone + body + tick * 0.6


def truck(rng, variant):
    """A ball lands in the truck: a round 'plop' falling in pitch, then a soft ding."""
    root = note_hz(("G5", "C6")[variant])
    seconds = 0.45
    plop = sine(sweep(520, 230, 0.09, 0.6), 0.09) * env_exp(0.09, 0.03, 0.001)
    ding = bell(root, seconds, 0.22, 0.35)
    return place(seconds, [(0, plop, 0.9), (0.03, ding, 0.45)])


def gate(rng):
    """A gate moving: a short slide of rough noise, then a metal clunk."""
    seconds = 0.5
    slide = fft_band(noise(0.22, rng), 300, 1500) * env_adsr(0.22, 0.05, 0.08) * 0.35
    thump = sine(sweep(160, 70, 0.2), 0.2) * env_exp(0.2, 0.05, 0.001)
    ring = sum(sine(f, 0.3) * env_exp(0.3, 0.06 / k, 0.001) * a
               for k, (f, a) in enumerate(((620, 0.4), (1045, 0.25), (1710, 0.15)), 1))
    return place(seconds, [(0, slide, 1), (0.2, thump, 1), (0.2, ring, 0.7)])


def portal(rng):
    """A whoosh: noise through a band-pass sweeping up and back, with a rising shimmer."""
    seconds = 0.7
    t = t_axis(seconds) / seconds
    centre = 400 + 2600 * np.sin(np.pi * t) ** 1.5
    whoosh = svf_bandpass(noise(seconds, rng), centre, 3.0) * np.sin(np.pi * t) ** 2
    shimmer = sine(sweep(600, 1800, seconds, 0.8), seconds) * np.sin(np.pi * t) ** 3 * 0.08
    shimmer += sine(sweep(900, 2700, seconds, 0.8), seconds) * np.sin(np.pi * t) ** 3 * 0.05
    return whoosh / np.max(np.abs(whoosh)) + shimmer


def bomb(rng):
    """A round, cartoon boom: a falling low sine, a thud of low noise and a crackle tail."""
    seconds = 1.3
    low = sine(sweep(110, 38, seconds, 0.5), seconds) * env_exp(seconds, 0.35, 0.003)
    rumble = fft_band(noise(seconds, rng), 30, 260) * env_exp(seconds, 0.3, 0.004)
    rumble /= np.max(np.abs(rumble))
    crack = fft_band(noise(seconds, rng), 800, 5000) * env_exp(seconds, 0.06, 0.001)
    crack /= np.max(np.abs(crack))
    out = low * 1.0 + rumble * 0.8 + crack * 0.35
    return fade_out(soft_clip(out, 1.8), 0.3)


def bag(rng):
    """A bag bursting: a pop and a spray of little ticks as the balls spill."""
    seconds = 0.6
    pop = sine(sweep(420, 140, 0.08), 0.08) * env_exp(0.08, 0.025, 0.0005)
    burst = fft_band(noise(0.12, rng), 1500, 9000) * env_exp(0.12, 0.02, 0.0005)
    parts = [(0, pop, 1.0), (0, burst, 0.6)]
    for _ in range(9):
        tick = sine(rng.uniform(2000, 3600), 0.03) * env_exp(0.03, 0.005, 0.0003)
        parts.append((rng.uniform(0.06, 0.45), tick, rng.uniform(0.15, 0.35)))
    return place(seconds, parts)


def button(rng):
    """A soft tap: a short, round two-tone blip."""
    seconds = 0.09
    a = sine(sweep(1100, 900, seconds), seconds) * env_exp(seconds, 0.02, 0.001)
    b = sine(1650, seconds) * env_exp(seconds, 0.012, 0.001) * 0.3
    return a + b


def coin(rng):
    """A coin chime: two quick bell notes, a fourth apart."""
    seconds = 0.6
    return place(seconds, [(0, bell(note_hz("B5"), 0.2, 0.06, 0.6), 0.6),
                           (0.07, bell(note_hz("E6"), 0.53, 0.18, 0.6), 0.8)])


def win(rng):
    """The win jingle: a rising arpeggio and a bright held chord."""
    seconds = 1.8
    parts = []
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        parts.append((i * 0.11, bell(note_hz(name), 0.5, 0.16, 0.7), 0.6))
    for name in ("C5", "E5", "G5", "C6", "E6"):
        parts.append((0.46, bell(note_hz(name), 1.3, 0.45, 0.5), 0.3))
    parts.append((0.46, sine(note_hz("C3"), 1.3) * env_exp(1.3, 0.4, 0.01), 0.5))
    return fade_out(place(seconds, parts), 0.4)


def lose(rng):
    """A short sad phrase: three falling notes, the last one sagging, on a soft reedy tone."""
    seconds = 1.5
    parts = []
    for i, (name, length, sag) in enumerate((("G4", 0.28, 1.0), ("F#4", 0.28, 1.0), ("F4", 0.8, 0.94))):
        f = sweep(note_hz(name), note_hz(name) * sag, length, 2.0)
        t = t_axis(length)
        vibrato = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.3, 0, 1)
        tone = sine(f * vibrato, length) + 0.35 * sine(2 * f * vibrato, length) + 0.15 * sine(3 * f * vibrato, length)
        parts.append((i * 0.3, tone * env_adsr(length, 0.02, 0.12 if i < 2 else 0.5), 0.5))
    return fade_out(place(seconds, parts), 0.3)


CLIPS = {
    "dig": dig, "gate": gate, "portal": portal, "bomb": bomb, "bag": bag,
    "button": button, "coin": coin, "win": win, "lose": lose,
}
VARIANTS = {"ball_click": (ball_click, 4), "truck": (truck, 2)}

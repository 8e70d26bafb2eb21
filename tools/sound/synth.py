"""Small synthesis kit: oscillators, envelopes, filters and a circular mix buffer for loops.

Everything is numpy arrays of float samples at RATE; randomness comes from seeded generators so
the same script always writes the same sounds.
"""
import math
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE)), dtype=np.float64) / RATE


def sine(freq, seconds, phase=0.0):
    """A sine whose frequency may be a number or an array (a sweep), integrated for phase."""
    n = int(round(seconds * RATE))
    f = np.broadcast_to(np.asarray(freq, np.float64), (n,))
    return np.sin(phase + 2 * math.pi * np.cumsum(f) / RATE)


def sweep(f0, f1, seconds, curve=1.0):
    x = t_axis(seconds) / max(seconds, 1e-9)
    return f0 * (f1 / f0) ** (x ** curve)


def env_exp(seconds, decay, attack=0.002):
    """Fast linear attack, exponential decay (decay = time to fall by 1/e)."""
    t = t_axis(seconds)
    a = np.clip(t / attack, 0, 1) if attack > 0 else 1.0
    return a * np.exp(-t / decay)


def env_adsr(seconds, attack, release, sustain=1.0):
    t = t_axis(seconds)
    up = np.clip(t / max(attack, 1e-6), 0, 1)
    down = np.clip((seconds - t) / max(release, 1e-6), 0, 1)
    return np.minimum(up, down) * sustain


def noise(seconds, rng):
    return rng.uniform(-1, 1, int(round(seconds * RATE)))


def fft_band(x, lo, hi, soft=0.3):
    """Band-pass by FFT with gentle skirts. Circular: a buffer stays seamless when looped."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    gain = np.ones_like(f)
    if lo > 0:
        gain *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** (2 / soft))
    if hi:
        gain *= 1 / (1 + (f / hi) ** (2 / soft))
    return np.fft.irfft(spectrum * gain, len(x))


def svf_bandpass(x, centre, q=4.0):
    """A state-variable band-pass whose centre can move per sample (for whooshes)."""
    centre = np.broadcast_to(np.asarray(centre, np.float64), x.shape)
    low = band = 0.0
    out = np.empty_like(x)
    damp = 1.0 / q
    for i, v in enumerate(x):
        f = 2 * math.sin(math.pi * min(centre[i], RATE / 6) / RATE)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def bell(freq, seconds, decay, brightness=0.5):
    """A soft bell: a few partials, the higher ones dying faster."""
    out = np.zeros(int(round(seconds * RATE)))
    for ratio, amp, d in ((1, 1.0, 1.0), (2.0, 0.45 * brightness, 0.5), (3.01, 0.2 * brightness, 0.3),
                          (4.2, 0.1 * brightness, 0.2)):
        out += amp * sine(freq * ratio, seconds) * env_exp(seconds, decay * d, 0.003)
    return out


def pluck(freq, seconds, decay=0.35):
    """A mellow plucked tone: a triangle-like stack of odd harmonics with a fast-closing brightness."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for k, amp in ((1, 1.0), (2, 0.35), (3, 0.18), (4, 0.08), (5, 0.05)):
        out += amp * np.sin(2 * math.pi * freq * k * t) * np.exp(-t * k / decay)
    return out * np.clip(t / 0.004, 0, 1)


def pad(freqs, seconds, attack=0.4, release=0.6, detune=0.003):
    """A soft sustained chord: two slightly detuned sines per note."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for f in freqs:
        for d in (-detune, detune):
            out += np.sin(2 * math.pi * f * (1 + d) * t) + 0.15 * np.sin(2 * math.pi * 2 * f * (1 + d) * t)
    return out * env_adsr(seconds, attack, release) / max(1, len(freqs))


def note_hz(name):
    """'C4', 'F#5', 'Bb3' to hertz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    s = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        s, rest = s + 1, rest[1:]
    elif rest.startswith("b"):
        s, rest = s - 1, rest[1:]
    return 440.0 * 2 ** ((s + 12 * (int(rest) - 4)) / 12)


class Loop:
    """A mix buffer of fixed length; sounds running past the end wrap to the start, so the
    buffer loops without a seam."""

    def __init__(self, seconds):
        self.buf = np.zeros(int(round(seconds * RATE)))

    def add(self, at_seconds, sound, gain=1.0):
        start = int(round(at_seconds * RATE)) % len(self.buf)
        idx = (start + np.arange(len(sound))) % len(self.buf)
        np.add.at(self.buf, idx, sound * gain)


def place(total_seconds, parts):
    """A one-shot mix: parts are (start seconds, samples, gain)."""
    out = np.zeros(int(round(total_seconds * RATE)))
    for at, s, g in parts:
        i = int(round(at * RATE))
        n = min(len(s), len(out) - i)
        if n > 0:
            out[i:i + n] += s[:n] * g
    return out


def fade_out(x, seconds):
    n = min(len(x), int(seconds * RATE))
    x = x.copy()
    x[len(x) - n:] *= np.linspace(1, 0, n) ** 2
    return x


def normalise_peak(x, dbfs):
    peak = np.max(np.abs(x)) or 1.0
    return x * (10 ** (dbfs / 20) / peak)


def soft_clip(x, drive=1.5):
    return np.tanh(x * drive) / math.tanh(drive)


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())

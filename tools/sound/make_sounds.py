#!/usr/bin/python3
"""Synthesises every clip and music loop under assets/sounds/ (see README.md).

Clips are 16-bit mono WAV with peaks at -3 dBFS (held ones lowered to -14 dBFS RMS); the music loops are mono Ogg Vorbis encoded by
sox, peaking at -6 dBFS so they sit under the effects. --check re-renders the clips and reports
any that differ from the committed files (music is compared by length, since the encoder's
output may change with its version).
"""
import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clips  # noqa: E402
import music  # noqa: E402
from synth import RATE, normalise_peak, write_wav  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds")
CLIP_PEAK_DB = -3.0
CLIP_RMS_CAP_DB = -14.0  # long held clips (the bomb, the lose phrase) would otherwise drown the rest
MUSIC_PEAK_DB = -6.0


def rendered_clips():
    for name, fn in clips.CLIPS.items():
        yield name, fn(np.random.default_rng(hash_seed(name)))
    for name, (fn, count) in clips.VARIANTS.items():
        for v in range(count):
            yield f"{name}_{v}", fn(np.random.default_rng(hash_seed(name) + v), v)


def level_clip(samples):
    x = normalise_peak(samples, CLIP_PEAK_DB)
    rms_db = 20 * np.log10(np.sqrt(np.mean(x * x)) or 1e-9)
    return x * 10 ** (min(0.0, CLIP_RMS_CAP_DB - rms_db) / 20)


def hash_seed(name):
    return sum((i + 1) * ord(c) for i, c in enumerate(name))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in rendered_clips():
            path = os.path.join(OUT, f"{name}.wav")
            target = os.path.join(tmp, f"{name}.wav") if args.check else path
            write_wav(target, level_clip(samples))
            if args.check and (not os.path.exists(path) or open(path, "rb").read() != open(target, "rb").read()):
                stale.append(path)
        for name, song in music.SONGS.items():
            samples = normalise_peak(music.render(song, np.random.default_rng(hash_seed(name))), MUSIC_PEAK_DB)
            path = os.path.join(OUT, f"{name}.ogg")
            if args.check:
                if not os.path.exists(path) or abs(ogg_seconds(path) - len(samples) / RATE) > 0.01:
                    stale.append(path)
                continue
            wav = os.path.join(tmp, f"{name}.wav")
            write_wav(wav, samples)
            subprocess.run(["sox", wav, "-C", "3", path], check=True)
    if args.check:
        for p in stale:
            print(f"out of date: {os.path.relpath(p, ROOT)}")
        return 1 if stale else 0
    print(f"sounds written to {os.path.relpath(OUT, ROOT)}")
    return 0


def ogg_seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the difficulty chart of docs/levels/: the share of random polylines from the pocket that
win each level, from the CSV level_check writes.

    build/release/tools/level_check --all-trials --polyline-from 1 --chart docs/levels/difficulty.csv
    python3 tools/level_design/difficulty_chart.py docs/levels/difficulty.csv docs/levels/difficulty.svg

Bars of the levels level_rules.json holds to the cheap-dig families are dark; the line marks the
limit those levels keep past level 30 (1 win in 20).
"""
import csv
import sys


def main(src, out):
    rows = [r for r in csv.DictReader(open(src))]
    w, h, left, bottom, top = 900, 300, 40, 30, 20
    bar = (w - left - 10) / max(1, len(rows))
    plot_h = h - bottom - top
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
             f'font-family="sans-serif" font-size="11">',
             f'<rect width="{w}" height="{h}" fill="white"/>']
    for share in (0, 0.25, 0.5, 0.75, 1.0):
        y = top + plot_h * (1 - share)
        parts.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - 10}" y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<text x="{left - 4}" y="{y + 4:.1f}" text-anchor="end">{share:.0%}</text>')
    for k, r in enumerate(rows):
        tried = int(r["polyline_tried"])
        share = int(r["polyline_won"]) / tried if tried else 0
        x = left + k * bar
        bh = plot_h * share
        colour = "#7a4a1e" if r["planned"] == "1" else "#d9a35b"
        parts.append(f'<rect x="{x + 1:.1f}" y="{top + plot_h - bh:.1f}" width="{bar - 2:.1f}" '
                     f'height="{bh:.1f}" fill="{colour}"><title>level {r["level"]}: '
                     f'{r["polyline_won"]} of {tried}</title></rect>')
        if int(r["level"]) % 10 == 0:
            parts.append(f'<text x="{x + bar / 2:.1f}" y="{h - 12}" text-anchor="middle">'
                         f'{r["level"]}</text>')
    limit = top + plot_h * (1 - 0.05)
    x30 = left + 30 * bar
    parts.append(f'<line x1="{x30:.1f}" y1="{limit:.1f}" x2="{w - 10}" y2="{limit:.1f}" '
                 f'stroke="#c00" stroke-dasharray="4 3"/>')
    parts.append(f'<text x="{left}" y="{top - 6}">share of 20 random polylines from the pocket '
                 f'that win, per level (dark: held to the cheap-dig families)</text>')
    parts.append("</svg>")
    open(out, "w").write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:3])

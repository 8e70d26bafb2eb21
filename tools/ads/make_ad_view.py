#!/usr/bin/env python3
"""Writes assets/templates/AdView.json (the local ad network's full-screen ad view) and the
templates of the two service facades. Run from the project folder; --check reports a written
file that no longer matches."""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def rect(amin, amax, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(name, value, pos, size, font, color=(1, 1, 1, 1), bold=True):
    return {"name": name, "layer": 5, "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, size),
        {"type": "Text", "text": value, "fontSize": font, "color": list(color), "bold": bold,
         "alignment": 4, "outlineColor": [0, 0, 0, 0.6], "outlineWidth": 3}]}


def button(name, label, pos, size, color, font=54):
    return {"name": name, "layer": 5, "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, size),
        {"type": "Image", "color": list(color), "raycastTarget": True},
        {"type": "Button", "onClick": []}],
        "children": [text("Text", label, (0, 0), size, font)]}


def ad_view():
    body = button("Body", "", (0, 80), (900, 1000), (0.95, 0.62, 0.18, 1))
    body["children"] = [
        text("Brand", "Digger's Delight", (0, 300), (860, 120), 84),
        text("Pitch", "The crunchiest soil in town.\nTap to learn more.", (0, 100),
             (860, 200), 52),
        {"name": "Art", "layer": 5, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, -220), (420, 420)),
            {"type": "Image", "color": [0.45, 0.28, 0.12, 1], "raycastTarget": False}]},
    ]
    root = {"name": "AdView", "layer": 5, "components": [
        {"type": "Canvas", "sortingOrder": 1000, "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5, "expand": True},
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.05, 0.06, 0.1, 0.97], "raycastTarget": True},
        {"type": "AdView", "countdown": "Countdown", "title": "Title", "close": "Close",
         "skip": "Skip", "body": "Body"}],
        "children": [
            text("Title", "Advertisement", (0, 820), (1000, 110), 60, (0.85, 0.88, 1, 1)),
            text("Countdown", "", (0, 700), (1000, 100), 56),
            body,
            button("Close", "Close", (0, -640), (560, 150), (0.2, 0.55, 0.3, 1)),
            button("Skip", "Skip (no reward)", (0, -820), (680, 130), (0.45, 0.18, 0.2, 1), 46),
        ]}
    return {"format": "kavro-template", "version": 1, "root": root}


def ad_notice():
    root = {"name": "AdNotice", "layer": 5, "components": [
        {"type": "Canvas", "sortingOrder": 1001, "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5, "expand": True},
        rect((0, 0), (1, 1)),
        {"type": "AdNotice", "label": "Box/Text"}],
        "children": [{"name": "Box", "layer": 5, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, -300), (860, 150)),
            {"type": "Image", "color": [0.1, 0.1, 0.14, 0.9], "raycastTarget": False}],
            "children": [text("Text", "", (0, 0), (840, 140), 56)]}]}
    return {"format": "kavro-template", "version": 1, "root": root}


def facade(type_name):
    return {"format": "kavro-template", "version": 1,
            "root": {"name": type_name, "components": [{"type": type_name}]}}


FILES = {
    "assets/templates/AdView.json": ad_view(),
    "assets/templates/AdNotice.json": ad_notice(),
    "assets/templates/VHTAdmobUtil.json": facade("VHTAdmobUtil"),
    "assets/templates/AnalyticsUtil.json": facade("AnalyticsUtil"),
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, doc in FILES.items():
        path = ROOT / rel
        out = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != out:
                stale.append(rel)
        else:
            path.write_text(out, encoding="utf-8")
    if stale:
        print("not as make_ad_view.py writes them: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

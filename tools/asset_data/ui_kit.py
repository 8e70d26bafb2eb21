"""What the scripts that write the interface's data files share: the panel art's colours, the
builders of UI objects and texts as the template files hold them, the JSON layout of the files,
and writing (or, with --check, comparing) a script's files under assets/.

Used by assets/shop/make_shop.py and assets/rewards/make_rewards.py, which put this folder on
their import path.
"""
import argparse
import json
import os

# The panel art's colours: ink of titles and prices, the muted ink of the reward line, the check.
INK = [0.231, 0.184, 0.29, 1]
MUTED_INK = [0.45, 0.38, 0.5, 1]
WHITE = [1, 1, 1, 1]
CHECK_GREEN = [0.38, 0.79, 0.23, 1]


def dump(data, compact=False):
    if compact:
        return json.dumps(data, separators=(",", ":"), ensure_ascii=False) + "\n"
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def ui(name, components=(), children=(), active=True, pos=(0, 0), size=(100, 100), stretch=False):
    """A UI object; stretch anchors it to its parent's corners, so a zero size fills the parent."""
    rect = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        rect.update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    o = {"name": name, "layer": 5, "components": [rect] + list(components)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def text(s, size, colour=INK):
    return {"type": "Text", "text": s, "fontSize": size, "color": list(colour), "bold": True}


def stale_reason(path, text):
    """Why the file at path is not what the script writes, or None when it is."""
    try:
        with open(path, encoding="utf-8") as f:
            old = f.read()
    except OSError:
        return "missing"
    if old == text:
        return None
    try:
        old_data = json.loads(old)
    except ValueError as e:
        return f"not JSON: {e}"
    new_data = json.loads(text)
    # == alone ignores key order and takes 1 for 1.0; the dumps keep both.
    if old_data != new_data or json.dumps(old_data) != json.dumps(new_data):
        return "data differs"
    return "same data, other layout"


def main(description, assets, files):
    """A script's command line: writes `files` ({path under assets/: text}) where they differ,
    or with --check writes nothing and returns 1 naming each stale file."""
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--check", action="store_true",
                    help="compare with the committed files, write nothing")
    args = ap.parse_args()
    stale = []
    for rel, body in files().items():
        path = os.path.join(assets, rel)
        reason = stale_reason(path, body)
        if reason is None:
            continue
        stale.append(f"{path}: {reason}")
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
    if args.check and stale:
        print("out of date:", *stale, sep="\n  ")
        return 1
    return 0

#!/usr/bin/python3
"""Generates every image under assets/textures/ (see README.md). --check reports stale files."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import common  # noqa: E402
import icons  # noqa: E402
import ui  # noqa: E402
import world  # noqa: E402
import effects  # noqa: E402
import terrain  # noqa: E402
import rewards  # noqa: E402
import stages  # noqa: E402
import contact_sheet  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    ap.add_argument("--no-sheet", action="store_true", help="skip the contact sheet")
    args = ap.parse_args()
    w = common.Writer(check=args.check)
    icons.make(w)
    ui.make(w)
    world.make(w)
    effects.make(w)
    terrain.make(w)
    rewards.make(w)
    stages.make(w)
    if args.check:
        for rel in w.stale:
            print(f"out of date: assets/{rel}")
        print(f"{len(w.written)} images checked, {len(w.stale)} out of date")
        return 1 if w.stale else 0
    print(f"{len(w.written)} images written under assets/textures/")
    if not args.no_sheet:
        print(f"contact sheet: {os.path.relpath(contact_sheet.save(w.written), common.ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

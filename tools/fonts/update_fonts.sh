#!/bin/sh
# Copies the game's text face from Debian's fonts-quicksand package into assets/fonts/, with its
# licence, so the game, CI and the browser build find it without a system install.
set -eu
here="$(cd "$(dirname "$0")/../.." && pwd)"
src=/usr/share/fonts/truetype/quicksand
if [ ! -d "$src" ]; then
  echo "fonts-quicksand is not installed: apt-get install -y fonts-quicksand" >&2
  exit 1
fi
dst="$here/assets/fonts"
mkdir -p "$dst"
for face in Bold Medium; do
  cp "$src/Quicksand-$face.ttf" "$dst/"
done
cp /usr/share/doc/fonts-quicksand/copyright "$dst/Quicksand-OFL.txt"
echo "fonts copied to $dst"

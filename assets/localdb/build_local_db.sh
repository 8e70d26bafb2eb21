#!/bin/sh
# Rebuilds the packaged level database assets/LocalDB006.db from LocalDB006.sql beside this
# script and the puzzle's stage files in puzzle/ (turned into rows by tools/puzzle/puzzle_sql.py).
# Needs the sqlite3 command (Debian package sqlite3) and python3. The file is built in a
# temporary place and moved over the old one only when the whole script ran.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../LocalDB006.db"
tmp="$out.build.$$"
trap 'rm -f "$tmp"' EXIT
rm -f "$tmp"
sqlite3 -bail "$tmp" < "$here/LocalDB006.sql"
python3 "$here/../../tools/puzzle/puzzle_sql.py" "$here/puzzle" > "$tmp.rows"
sqlite3 -bail "$tmp" < "$tmp.rows"
rm -f "$tmp.rows"
sqlite3 "$tmp" "PRAGMA integrity_check;" | grep -qx ok
sqlite3 "$tmp" "VACUUM;"
mv "$tmp" "$out"
trap - EXIT
echo "built $out"

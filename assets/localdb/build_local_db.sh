#!/bin/sh
# Rebuilds the packaged level database assets/LocalDB006.db from LocalDB006.sql beside this
# script. Needs the sqlite3 command (Debian package sqlite3). The file is built in a temporary
# place and moved over the old one only when the whole script ran.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../LocalDB006.db"
tmp="$out.build.$$"
trap 'rm -f "$tmp"' EXIT
rm -f "$tmp"
sqlite3 -bail "$tmp" < "$here/LocalDB006.sql"
sqlite3 "$tmp" "PRAGMA integrity_check;" | grep -qx ok
sqlite3 "$tmp" "VACUUM;"
mv "$tmp" "$out"
trap - EXIT
echo "built $out"

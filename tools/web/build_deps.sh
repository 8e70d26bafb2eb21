#!/usr/bin/env bash
# The libraries of the browser build, compiled to WebAssembly from Debian's source packages.
#
#   tools/web/build_deps.sh CACHE_DIR [JOBS]
#
# Sources come through `apt-get source` with an apt configuration of this script's own (a deb-src
# list and state folders under CACHE_DIR/apt); the machine's apt sources are not changed. The
# result is installed into CACHE_DIR/<key>/prefix, where the key is made of the source packages'
# versions, this script and the compiler's version: a second build finds it and compiles nothing.
# The last line printed is the prefix.
#
# Besides the libraries it installs small CMake package files for the header-only libraries
# (nlohmann-json, fmt in header-only mode, CLI11), copied from their Debian packages, so the
# game's own CMake files find every dependency the same way on the desktop and in the browser.
set -euo pipefail

cache="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-2}"
export NODE_PATH=/usr/share/nodejs

# Source package names; SDL2_ttf needs FreeType, the game's music decoder libogg and libvorbis,
# its PNG files (stb, header-only) zlib.
sources=(libsdl2 box2d libpolyclipping sqlite3 freetype libsdl2-ttf libogg libvorbis zlib)

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
  "$apt_dir/preferences.d"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::sourcelist "$apt_dir/sources.list";
Dir::Etc::sourceparts "$apt_dir/parts";
Dir::Etc::preferencesparts "$apt_dir/preferences.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Acquire::Languages "none";
APT::Sandbox::User "root";
EOF
export APT_CONFIG="$apt_dir/apt.conf"

# The source lists are read again once a day; without a network the last ones serve.
if [[ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]]; then
  apt-get update -qq </dev/null || echo "web deps: apt-get update failed; using the lists there are" >&2
fi

versions=""
for s in "${sources[@]}"; do
  dsc="$(apt-get source --print-uris "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1)"
  [[ -n "$dsc" ]] || {
    echo "web deps: no source package '$s' in Debian's lists" >&2
    exit 1
  }
  dsc="${dsc//\'/}"
  versions+="${dsc##*/} "
done
key="$( (
  echo "$versions"
  emcc --version | head -1
) | sha256sum | cut -c1-16)"
recipe="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"
out="$cache/$key"
prefix="$out/prefix"
if [[ -f "$out/done" && "$(cat "$out/done")" == "$recipe" ]]; then
  echo "$prefix"
  exit 0
fi

echo "web deps: building $versions" >&2
# Old keys are of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name apt ! -name "$key" -exec rm -rf {} +
mkdir -p "$out/stamps" "$prefix/include" "$prefix/lib"
srcdir() {
  if [[ ! -d "$out/src" ]]; then
    mkdir -p "$out/src"
    (cd "$out/src" && apt-get source -qq "${sources[@]}" </dev/null >/dev/null)
  fi
  find "$out/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1
}
# stage NAME ARGS...: true when NAME was already built with these arguments by this key.
stage_done() {
  local name="$1"
  shift
  local want
  want="$(echo "$* $flags" | sha256sum | cut -c1-16)"
  [[ -f "$out/stamps/$name" && "$(cat "$out/stamps/$name")" == "$want" ]] && return 0
  echo "$want" >"$out/stamps/$name.want"
  return 1
}
stage_finished() {
  mv "$out/stamps/$1.want" "$out/stamps/$1"
  echo "web deps: $1 done" >&2
}

flags="-O2"
cmake_build() {
  local name="$1" source="$2"
  shift 2
  stage_done "$name" "$source" "$@" && return 0
  local package="${source%%/*}" dir
  dir="$(srcdir "$package")${source#"$package"}"
  rm -rf "$out/build/$name"
  emcmake cmake -S "$dir" -B "$out/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -fexceptions" "$@" >/dev/null
  cmake --build "$out/build/$name" -j "$jobs" >/dev/null
  cmake --install "$out/build/$name" >/dev/null
  stage_finished "$name"
}

cmake_build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
cmake_build polyclipping libpolyclipping/cpp
# CMake cannot read type sizes out of a WebAssembly build, so libogg is told them.
ogg_sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  ogg_sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
cmake_build ogg libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${ogg_sizes[@]}"
cmake_build vorbis libvorbis -DBUILD_TESTING=OFF
# zlib, which writes the game's PNG files and which FreeType then uses instead of its own copy (two
# copies would define its functions twice): its in-memory sources compiled as they stand (no gz*
# file functions, which want a configure step).
if ! stage_done zlib 1; then
zlib="$(srcdir zlib)"
mkdir -p "$out/build/zlib"
zlib_objects=()
for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
  emcc $flags -c "$zlib/$c.c" -o "$out/build/zlib/$c.o"
  zlib_objects+=("$out/build/zlib/$c.o")
done
emar rcs "$prefix/lib/libz.a" "${zlib_objects[@]}"
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
stage_finished zlib
fi

cmake_build freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# SQLite's source tree makes its single-file amalgamation with tools built for this machine.
sqlite_flags=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  -DSQLITE_DEFAULT_LOCKING_MODE=1)
if ! stage_done sqlite "${sqlite_flags[@]}"; then
sqlite="$(srcdir sqlite3)"
mkdir -p "$out/build/sqlite"
(cd "$out/build/sqlite" && "$sqlite/configure" --disable-tcl >/dev/null &&
  make -j "$jobs" sqlite3.c >/dev/null 2>&1)
# One tab holds one connection: exclusive locking keeps a WAL index in the heap, so no shared
# memory file is needed.
emcc $flags "${sqlite_flags[@]}" -c "$out/build/sqlite/sqlite3.c" -o "$out/build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$out/build/sqlite/sqlite3.o"
cp "$out/build/sqlite/sqlite3.h" "$out/build/sqlite/sqlite3ext.h" "$prefix/include/"
stage_finished sqlite
fi

# The header-only libraries from their Debian packages.
for d in nlohmann fmt CLI stb; do
  [[ -d "/usr/include/$d" ]] || {
    echo "web deps: /usr/include/$d is missing (its Debian -dev package is not installed)" >&2
    exit 1
  }
  cp -r "/usr/include/$d" "$prefix/include/"
done
# Package files naming them as header-only targets (fmt compiled into each user).
header_only() {
  local name="$1" target="$2" defs="${3:-}"
  mkdir -p "$prefix/lib/cmake/$name"
  cat >"$prefix/lib/cmake/$name/${name}Config.cmake" <<EOF
if(NOT TARGET $target)
  add_library($target INTERFACE IMPORTED)
  set_target_properties($target PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include"
                        INTERFACE_COMPILE_DEFINITIONS "$defs")
endif()
EOF
  echo 'set(PACKAGE_VERSION_COMPATIBLE TRUE)' >"$prefix/lib/cmake/$name/${name}ConfigVersion.cmake"
}
header_only nlohmann_json nlohmann_json::nlohmann_json
header_only fmt fmt::fmt FMT_HEADER_ONLY=1
header_only CLI11 CLI11::CLI11

# SDL2_ttf installs no pkg-config file for this platform; the game's build finds it through
# pkg-config, as on the desktop.
upstream_version() { grep -o "$1_[0-9.]*[0-9]" <<<"$versions" | head -1 | cut -d_ -f2; }
for lib in "SDL2_ttf:$(upstream_version libsdl2-ttf)"; do
  cat >"$prefix/lib/pkgconfig/${lib%%:*}.pc" <<EOF
prefix=$prefix
Name: ${lib%%:*}
Description: ${lib%%:*} built for WebAssembly
Version: ${lib##*:}
Requires: sdl2
Libs: -L\${prefix}/lib -l${lib%%:*}
Cflags: -I\${prefix}/include/SDL2
EOF
done

rm -rf "$out/src" "$out/build"
echo "$recipe" >"$out/done"
echo "$prefix"

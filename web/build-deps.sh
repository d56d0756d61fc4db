#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_image, freetype, SDL2_ttf, SDL2_mixer with
# Ogg Vorbis, Box2D, SQLite) as static wasm archives from Debian's source packages, once, into a
# cache outside the checkout. The cache folder is named by a digest of this script (which holds
# every version and flag) and of the compiler, so a change of either builds afresh beside it.
#   web/build-deps.sh            prints the prefix (include/, lib/) on its last line
# Environment: TAVRUNE_WEB_CACHE (default ~/.cache/tavrune-web), JOBS (default nproc).
# emscripten's own ports (-sUSE_SDL=2 and friends) would download at link time, and there is no
# network for that: everything is built here and linked by path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${TAVRUNE_WEB_CACHE:-${HOME:-/root}/.cache/tavrune-web}
J=${JOBS:-$(nproc)}

# The Debian source packages, at the version the archive offers now (a security update builds
# afresh under a new key). The upstream versions the game was made with are checked.
packages=(libsdl2:2.26.5 libsdl2-image:2.6.3 libsdl2-ttf:2.20.1 libsdl2-mixer:2.6.2 box2d:2.4.1
          freetype:2.12.1 sqlite3:3.40.1)
if ! grep -qs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  # The same mirrors, suites and keys as the binary lines, as source lines.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/debian-src.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/debian-src.list
  fi
  apt-get update -qq
fi
versions=()
for p in "${packages[@]}"; do
  name=${p%%:*}; up=${p#*:}
  ver=$(apt-cache showsrc "$name" | awk '/^Version:/ {print $2; exit}')
  case "$ver" in "$up"*) ;; *) echo "web deps: $name is $ver in the archive, not $up" >&2; exit 1 ;; esac
  versions+=("$name=$ver")
done
key=$( { cat "$0"; echo "${versions[@]}"; emcc --version 2>/dev/null | head -1; } | sha256sum | cut -c1-16)
prefix=$cache/deps-$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

src=$cache/src-$key
mkdir -p "$src"
(cd "$src" && for v in "${versions[@]}"; do
   ls -d "${v%%=*}"-[0-9]*/ >/dev/null 2>&1 && continue
   apt-get source -qq "$v" 2>&1 | grep -v '^dpkg-source: info' || true
   ls -d "${v%%=*}"-[0-9]*/ >/dev/null 2>&1 || { echo "web deps: cannot fetch the source of $v" >&2; exit 1; }
 done)
sdir() { ls -d "$src/$1"-[0-9]*/ | head -1; }

B=$cache/build-$key
rm -rf "$B" "$prefix"
mkdir -p "$B" "$prefix"
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2)
lib() { # name source-dir cmake-args...
  local name=$1 dir=$2; shift 2
  echo "web deps: $name" >&2
  emcmake cmake -S "$dir" -B "$B/$name" "${common[@]}" "$@" > "$B/$name.configure.log" 2>&1 ||
    { tail -30 "$B/$name.configure.log" >&2; exit 1; }
  cmake --build "$B/$name" -j"$J" > "$B/$name.build.log" 2>&1 || { tail -30 "$B/$name.build.log" >&2; exit 1; }
  cmake --install "$B/$name" > /dev/null
}
lib sdl2 "$(sdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
lib box2d "$(sdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
lib sdl2_image "$(sdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
lib freetype "$(sdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
lib sdl2_ttf "$(sdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# Ogg Vorbis through stb_vorbis, which the mixer's source carries: the music ships as Ogg.
lib sdl2_mixer "$(sdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
# SQLite: the amalgamation is generated on the host (tclsh) from Debian's source tree.
echo "web deps: sqlite" >&2
mkdir -p "$B/sqlite-host"
(cd "$B/sqlite-host" && "$(sdir sqlite3)"/configure --disable-tcl > configure.log 2>&1 && make sqlite3.c > make.log 2>&1)
emcc -O2 -c "$B/sqlite-host/sqlite3.c" -o "$B/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
     -DSQLITE_DEFAULT_MEMSTATUS=0
emar rcs "$prefix/lib/libsqlite3.a" "$B/sqlite3.o"
cp "$B/sqlite-host/sqlite3.h" "$B/sqlite-host/sqlite3ext.h" "$prefix/include/"
# nlohmann-json is header-only: the host's copy serves.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
rm -rf "$B"
touch "$prefix/.complete"
echo "$prefix"

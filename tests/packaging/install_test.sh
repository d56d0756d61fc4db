#!/usr/bin/env bash
# An install into a temporary prefix has every file in its place, and the installed program
# runs headless from there on the data it installed, not on the build tree's.
#   tests/packaging/install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrune-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
for f in bin/tavrune share/applications/tavrune.desktop share/metainfo/io.github.tavrune.metainfo.xml \
         share/icons/hicolor/256x256/apps/tavrune.png share/tavrune/data/scenes/Menu.json \
         share/tavrune/data/rooms/N/N_Start.room share/tavrune/assets/sprites.json; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
grep -qx 'Exec=tavrune' "$prefix/share/applications/tavrune.desktop" || fail "the desktop entry does not start tavrune"
grep -qx 'Icon=tavrune' "$prefix/share/applications/tavrune.desktop" || fail "the desktop entry names another icon"
[ "$(head -c 8 "$prefix/share/icons/hicolor/256x256/apps/tavrune.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the icon is not a PNG"

out=$("$prefix/bin/tavrune" --headless --frames 30 --data-dir "$prefix/home" --dump-state) || fail "the installed game did not run"
grep -q '"scene": "Menu"' <<<"$out" || fail "the installed game did not reach the menu: $out"
grep -q '"frames": 30' <<<"$out" || fail "the installed game did not run 30 frames"

# Without its installed menu scene the installed game cannot start, so it reads its own data.
rm "$prefix/share/tavrune/data/scenes/Menu.json"
if err=$("$prefix/bin/tavrune" --headless --frames 1 --data-dir "$prefix/home" 2>&1); then
  fail "the installed game ran without its installed data (it read the build tree's)"
fi
grep -q 'Menu' <<<"$err" || fail "the message does not name the missing scene: $err"
echo "install test: ok"

#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays from there as a user would: the installed
# binary must find the installed pack with no --assets, also after the prefix has moved, and the
# launcher, the metainfo, the icons and the man page must be what a desktop and a distribution expect.
#   install_tree.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$work/first" > "$work/install.log"
# Moved after installing: nothing in the installed tree may depend on where it was installed.
mv "$work/first" "$work/prefix"
prefix=$work/prefix
game=$prefix/bin/fivecases
pack=$prefix/share/fivecases/assets

for file in bin/fivecases share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/man/man6/fivecases.6.gz share/fivecases/assets/BGM.mp3; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
leftovers=$(find "$pack" \( -name CMakeFiles -o -name '*.cmake' -o -name Makefile -o -name '.*' \) -print)
[ -z "$leftovers" ] || fail "build files installed with the pack: $leftovers"

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon is $(png_size "$icon")"
done

version=$("$game" --version)
[[ "$version" == "fivecases "[0-9]* ]] || fail "--version said '$version'"
"$game" --check-assets "$pack" > "$work/missing.txt" 2>&1 || fail "the installed pack is incomplete: $(cat "$work/missing.txt")"

# The same frame drawn three ways: from the installed pack found on its own, from the build's pack
# named with --assets, and from the build tree's binary finding the build's pack on its own. The
# software renderer draws identical bytes for identical input.
shot() {  # shot BINARY NAME [OPTION]...
  local binary=$1 name=$2
  shift 2
  printf 'wait 1\nscreenshot %s\nstate\n' "$work/$name.png" |
    "$binary" --script - --data-dir "$work/data-$name" "$@" > "$work/$name.out" 2> "$work/$name.err" ||
    fail "$name: exit $? $(cat "$work/$name.err")"
  grep -q '"screen":"HelloWorld"' "$work/$name.out" || fail "$name: not on the main menu: $(cat "$work/$name.out")"
}
shot "$game" installed
shot "$game" named --assets "$build/assets"
shot "$build/fivecases" build-tree
cmp -s "$work/installed.png" "$work/named.png" || fail "the installed pack draws another main menu than the build's"
cmp -s "$work/build-tree.png" "$work/named.png" || fail "the build tree's binary does not play the build's pack"
# Take a picture out of the installed pack only: if the installed binary still drew the same frame,
# it would be reading the build's pack.
rm "$pack/mainscreen_bg.png"
shot "$game" changed
cmp -s "$work/changed.png" "$work/named.png" && fail "the installed binary plays the build's pack, not its own"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.txt" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.txt")"
grep -qx "Exec=fivecases" "$prefix/share/applications/$app_id.desktop" || fail "the launcher does not run fivecases"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the launcher names another icon"

# Every option --help lists is documented in the man page, which formats without a warning.
zcat "$prefix/share/man/man6/fivecases.6.gz" > "$work/fivecases.6"
warnings=$(groff -man -Tutf8 -ww -z "$work/fivecases.6" 2>&1)
[ -z "$warnings" ] || fail "the man page has groff warnings: $warnings"
sed 's/\\-/-/g' "$work/fivecases.6" > "$work/man.txt"
options=$("$game" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/man.txt" || fail "the man page does not document $option"
done
echo "installed tree OK: $(echo "$options" | wc -l) options documented"

#!/usr/bin/env bash
# Makes the .deb from the build with cpack and looks inside it: the files a player needs, runtime
# dependencies only, and a packaged binary that plays its packaged pack once unpacked.
#   deb_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/fivecases_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no fivecases_*.deb: $(ls "$work/out")"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' > "$work/files.txt"
for file in /usr/bin/fivecases /usr/share/fivecases/assets/BGM.mp3 /usr/share/fivecases/assets/mainscreen_bg.png \
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  /usr/share/man/man6/fivecases.6.gz /usr/share/doc/fivecases/README.md; do
  grep -qxF "$file" "$work/files.txt" || fail "the .deb lacks $file"
done
if grep -E 'CMakeFiles|\.cmake$|/Makefile$|/include/|\.a$' "$work/files.txt"; then fail "build files in the .deb"; fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libfontconfig1 \
  fonts-liberation; do
  [[ ", $depends" == *", $needed"* || "$depends" == *"| $needed"* ]] || fail "Depends lacks $needed"
done
for unwanted in -dev libgtest libbenchmark sox imagemagick xvfb cmake libasan libubsan; do
  [[ "$depends" != *"$unwanted"* ]] || fail "Depends names a build or test package ($unwanted)"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the .deb is not in section games"

# Unpacked where it lands on a player's machine, relative to a root of its own.
dpkg-deb -x "$deb" "$work/root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$work/root/usr/bin/fivecases" --check-assets "$work/root/usr/share/fivecases/assets" > /dev/null ||
  fail "the packaged pack is incomplete"
printf 'wait 1\nstate\n' | "$work/root/usr/bin/fivecases" --script - --data-dir "$work/data" > "$work/state.txt" ||
  fail "the packaged binary did not play"
grep -q '"screen":"HelloWorld"' "$work/state.txt" || fail "the packaged binary shows no main menu"
echo "$(basename "$deb"): $(wc -l < "$work/files.txt") entries, $(du -k "$deb" | cut -f1) KiB"

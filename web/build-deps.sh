#!/usr/bin/env bash
# Builds the C libraries the browser version links (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype,
# pugixml, zlib) from Debian's source packages with emscripten, into PREFIX. Each library is built
# once: a stamp file in the cache marks it done, so a second run costs nothing.
#   bash web/build-deps.sh CACHE_DIR      (installs into CACHE_DIR/prefix)
set -euo pipefail
cache="$(realpath -m "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
src="$cache/src"
work="$cache/build"
prefix="$cache/prefix"
mkdir -p "$src" "$work" "$prefix"
# Up to three libraries build at once; together they keep within WEB_JOBS compiler processes.
jobs=$(( ${WEB_JOBS:-8} / 3 ))
[ "$jobs" -ge 1 ] || jobs=1

# The unpacked source tree of a Debian source package, fetched on first use.
source_dir() {
  local package="$1"
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$package" > /dev/null)
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n1)
  fi
  [ -n "$dir" ] || { echo "web: cannot fetch the source of $package" >&2; exit 1; }
  echo "$dir"
}

# Configures, builds and installs one CMake project with emscripten, unless already done.
build_cmake() {
  local name="$1" dir="$2"
  shift 2
  [ -f "$prefix/.$name.done" ] && return 0
  echo "web: building $name for the browser"
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" > "$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j"$jobs" >> "$work/$name.log" 2>&1 || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name" >> "$work/$name.log" 2>&1 || { tail -30 "$work/$name.log" >&2; exit 1; }
  touch "$prefix/.$name.done"
}

# zlib's CMake file always adds a Windows resource that the Debian tarball leaves out; its own
# configure script builds the static library alone.
build_zlib() {
  [ -f "$prefix/.zlib.done" ] && return 0
  echo "web: building zlib for the browser"
  local dir
  dir="$(source_dir zlib)"
  (cd "$dir" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
    emmake make install) > "$work/zlib.log" 2>&1 || { tail -30 "$work/zlib.log" >&2; exit 1; }
  touch "$prefix/.zlib.done"
}

# Most of a build is CMake's configure checks, one compiler run each, so independent libraries
# are built side by side: zlib first (freetype uses it), then pugixml, freetype and SDL, then the
# three SDL libraries on top of SDL (the fonts one on freetype too). Sources are fetched one by one
# beforehand, since apt-get does not like to run twice at once.
in_parallel() {
  local pids=() failed=0
  for step in "$@"; do
    $step &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || { echo "web: a library did not build (logs in $work)" >&2; exit 1; }
}

for package in zlib pugixml freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf; do
  source_dir "$package" > /dev/null
done

build_pugixml() { build_cmake pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF; }
build_freetype() {
  build_cmake freetype "$(source_dir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}
build_sdl2() {
  local dir seed=()
  dir="$(source_dir libsdl2)"
  # SDL's configure probes take minutes under emscripten; for the one pair of versions they were
  # recorded with, their results are given instead (the same SDL_config.h comes out).
  if [[ "$(basename "$dir")" == libsdl2-2.26.5* ]] && emcc --version | head -n1 | grep -q ' 3\.1\.6 '; then
    seed=(-C "$here/sdl2-emscripten-checks.cmake")
  fi
  build_cmake sdl2 "$dir" "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
}
build_sdl2_image() {
  build_cmake sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl2_mixer() {
  build_cmake sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
}
build_sdl2_ttf() {
  build_cmake sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
}

build_zlib
in_parallel build_pugixml build_freetype build_sdl2
in_parallel build_sdl2_image build_sdl2_mixer build_sdl2_ttf

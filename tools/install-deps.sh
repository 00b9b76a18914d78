#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Safe to run again: it only
# calls apt-get when something is missing. Runs apt-get directly as root, through sudo otherwise.
#   bash tools/install-deps.sh            everything: build, package and test
#   bash tools/install-deps.sh --package  only what building the game and its .deb needs
# Extra package names after the options are installed as well (the fuzzers ask for clang this way).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev libpugixml-dev zlib1g-dev libfontconfig-dev nlohmann-json3-dev
  fonts-liberation sox libsox-fmt-mp3 lame
  # The generated art pack: cairo draws it, with the colour emoji font and a bold sans for its words.
  libcairo2-dev fonts-noto-color-emoji fonts-dejavu-core
  # cpack's .deb: dpkg-shlibdeps finds the runtime libraries, and cpack asks `file` which files are ELF.
  dpkg-dev file
)
only_package=0
if [ "${1:-}" = "--package" ]; then
  only_package=1
  shift
fi
if [ "$only_package" -eq 0 ]; then
  packages+=(
    libgtest-dev
    xvfb xauth xdotool imagemagick
    # The install test checks the launcher, the metainfo and the man page the way a distribution does.
    desktop-file-utils appstream groff-base
  )
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo and run this again." >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
# Through env, not as a prefix: sudo resets the environment, and a debconf question would then stop
# an unattended install.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

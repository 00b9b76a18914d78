#!/usr/bin/env bash
# Installs what the browser build and its tests need beyond tools/install-deps.sh: emscripten (and
# the Debian node modules its tools load), Chromium for the tests, dpkg-dev for apt-get source, and
# a deb-src line so the C libraries can be built from Debian's sources. Safe to run again.
set -euo pipefail

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "web: run this as root, or install sudo and run it again." >&2
    exit 1
  fi
  sudo=(sudo)
fi

packages=(emscripten node-acorn binaryen chromium dpkg-dev python3 imagemagick fonts-liberation)
# node and npm may already come from elsewhere; Debian's are only wanted where there are none.
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)

# The source packages come from the archive this machine already installs from: the first entry for
# its release, in the one-line or the deb822 format.
archiveOf() {
  local codename=$1 uri
  uri=$(awk -v c="$codename" '$1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == c) { print $2; exit } }' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk -v RS= -v c="$codename" '
      /(^|\n)Types:[^\n]*deb([ \n]|$)/ && match($0, /(^|\n)Suites:[^\n]*/) {
        suites = substr($0, RSTART, RLENGTH)
        if (suites ~ ("[ :]" c "( |$)") && match($0, /(^|\n)URIs:[ \t]*[^ \t\n]+/)) {
          line = substr($0, RSTART, RLENGTH); sub(/.*URIs:[ \t]*/, "", line); print line; exit
        }
      }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  fi
  echo "$uri"
}

sources=/etc/apt/sources.list.d/fivecases-debian-source.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  archive=$(archiveOf "$codename")
  if [ -z "$archive" ]; then
    echo "web: no apt source for $codename found; add a deb-src line for it and run this again." >&2
    exit 1
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$archive" "$codename" "$codename" | "${sudo[@]}" tee "$sources" > /dev/null
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  "${sudo[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Where the game keeps progress under the environments a player's session may have, run from an
# empty working directory that must stay empty: progress never lands where the game was started.
#   data_dir_environments.sh FIVECASES_BINARY ASSET_DIR
set -euo pipefail
game=$1
assets=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir "$work/cwd"
cd "$work/cwd"

# play EXPECTED_EXIT EXPECTED_DATA_DIR ENV... -- ARGS...
play() {
  local expected=$1 data=$2
  shift 2
  local environment=()
  while [ "$1" != "--" ]; do
    environment+=("$1")
    shift
  done
  shift
  local code=0
  printf 'state\n' | env -u HOME -u XDG_DATA_HOME "${environment[@]}" "$game" --assets "$assets" --script - "$@" \
    > "$work/out" 2> "$work/err" || code=$?
  [ "$code" = "$expected" ] || fail "${environment[*]} $*: exit $code, not $expected: $(cat "$work/err")"
  if [ -n "$data" ]; then [ -d "$data" ] || fail "${environment[*]} $*: no data directory $data"; fi
  [ -z "$(ls -A "$work/cwd")" ] || fail "${environment[*]} $*: wrote into the working directory: $(ls -A "$work/cwd")"
}

play 0 "$work/xdg/fivecases" "XDG_DATA_HOME=$work/xdg" "HOME=$work/home" --
play 0 "$work/home/.local/share/fivecases" "XDG_DATA_HOME=relative" "HOME=$work/home" --
play 0 "$work/home2/.local/share/fivecases" "XDG_DATA_HOME=" "HOME=$work/home2" --
play 0 "$work/xdg-only/fivecases" "XDG_DATA_HOME=$work/xdg-only" --
play 0 "$work/given" -- --data-dir "$work/given"
# No usable home: HOME unset, empty or relative (and no absolute XDG_DATA_HOME).
for home in "" "HOME=" "HOME=relative/home"; do
  play 1 "" $home --
  grep -q -- "--data-dir" "$work/err" || fail "'$home': the message does not say what to do: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$home': played without a data directory"
done
# Nothing that keeps no progress needs a home.
env -u HOME "$game" --version > /dev/null || fail "--version needs a home"
env -u HOME "$game" --help > /dev/null || fail "--help needs a home"
env -u HOME "$game" --check-assets "$assets" > /dev/null || fail "--check-assets needs a home"
echo "data directories OK"

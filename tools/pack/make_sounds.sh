#!/usr/bin/env bash
# Writes the game's sound effects and its background music into a directory, made with sox from
# nothing but synthesis, so the pack needs no recorded audio.
#
#   bash tools/pack/make_sounds.sh OUT_DIR
#
# sox and lame are taken from the environment variables SOX and LAME when set, from PATH otherwise.
#
# Levels are set so that the music and any one effect played over it never clip: every effect peaks
# near -4.5 dBFS (an MP3 decodes up to about 0.5 dB above what was encoded) and the music near
# -18 dBFS, far under the effects, so a cue always stands out of the tune.
#
# The bytes are the same on every run: sox runs repeatable (-R: fixed seeds for its noise) and without
# dither (-D), and lame writes no time stamp (its header names its own version, so another lame may
# write other bytes).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
effect_peak=-4.5
music_peak=-18

sox_bin=${SOX:-sox}
lame_bin=${LAME:-lame}
sx() { "$sox_bin" -R -D -q "$@"; }

# A mono 16-bit effect at the effect level: $1 is the work file, $2 what synth makes (one channel per
# wave, mixed down by the chain), the rest the effects that shape it. The synth's full-scale waves are
# turned down first, so no filter on the way overshoots.
effect() {
  local file=$1 waves=$2
  shift 2
  # shellcheck disable=SC2086 # the waves are separate words on purpose
  sx -r $rate -n -c 1 -e floating-point -b 32 "$work/raw-$file" synth $waves vol 0.3 "$@"
  sx "$work/raw-$file" -b 16 "$work/$file" gain -n $effect_peak
}

# The encoder's padding is recorded in the LAME header, so a decoder gives back exactly the samples
# that went in: the music loops without a gap.
to_mp3() {
  "$lame_bin" --quiet --noreplaygain -q 2 -b 160 "$1" "$2"
}

# Writes through a temporary name, so a build stopped halfway never leaves a half-written sound.
publish() {
  local from=$1 name=$2
  if [ -f "$out/$name" ] && cmp -s "$from" "$out/$name"; then
    return
  fi
  cp "$from" "$out/.partial-$name"
  mv "$out/.partial-$name" "$out/$name"
}

publish_wav() {
  publish "$work/$1" "$2"
}

publish_mp3() {
  to_mp3 "$work/$1" "$work/$1.mp3"
  publish "$work/$1.mp3" "$2"
}

# ---- effects ------------------------------------------------------------------------------------

# A find: two bell-like notes a fifth apart, the second just after the first.
effect chime.wav "0.9 pluck E6 pluck B6 sine E7" delay 0 0.07 0.07 remix - fade 0 0.9 0.5 reverb 30 50 40
publish_mp3 chime.wav "Correct_tap.mp3"

# A miss: a short, low, dissonant buzz.
effect buzz.wav "0.32 square 98 square 104" remix - lowpass 1400 fade 0.01 0.32 0.08
publish_wav buzz.wav "Wrong_tap.wav"

# A button: a tiny tick, bright and dry.
effect click.wav "0.045 sine 2200-900" fade 0.001 0.045 0.04 highpass 300
publish_wav click.wav "Button Tap.wav"

# A stamp: a dull low blow with a burst of paper noise.
effect thud.wav "0.4 sine 150-45 brownnoise" remix 1v0.9,2v0.5 lowpass 500 fade 0.002 0.4 0.36
publish_wav thud.wav "Stamp.wav"

# The vault door: a heavy metallic clank, inharmonic partials that ring out, over a low knock.
effect clank.wav "1.1 sine 180-70 sine 431 sine 1187 sine 2053 sine 3311 pinknoise" \
  remix 1v0.9,2v0.6,3v0.45,4v0.3,5v0.2,6v0.12 fade l 0.002 1.1 1.05 reverb 20 40 60
publish_mp3 clank.wav "Close Vault.mp3"

# The scanner: a rising electronic sweep with a fast flutter.
effect sweep.wav "1.2 sine 300:2400 sine 302:2420" remix - tremolo 14 45 fade 0.05 1.2 0.25
publish_mp3 sweep.wav "Scanning.mp3"

# A hint: a quick run of high sparkles.
effect sparkle.wav "1.0 pluck C6 pluck E6 pluck G6 pluck C7 pluck E7" \
  delay 0 0.06 0.12 0.18 0.24 remix - highpass 1500 fade 0 1.0 0.5 reverb 50 50 80
publish_mp3 sparkle.wav "magical_stars.mp3"

# Fire: a low roar with sharp crackles, the crackles being the rare loud peaks of white noise that
# pass a steep gate.
sx -r $rate -n -c 1 "$work/roar.wav" synth 1.6 brownnoise lowpass 600 vol 0.5
sx -r $rate -n -c 1 "$work/sparks.wav" synth 1.6 whitenoise gain -n -6 \
  compand 0.0005,0.02 -70,-70,-4,-70,-1,-1 highpass 1200
sx -m -v 0.5 "$work/roar.wav" -v 0.5 "$work/sparks.wav" "$work/raw-fire.wav" fade 0.15 1.6 0.5
sx "$work/raw-fire.wav" -b 16 "$work/fire.wav" gain -n $effect_peak
publish_mp3 fire.wav "fire.mp3"

# The magnifier: a soft whoosh, band-limited noise that swells and passes.
effect whoosh.wav "0.7 pinknoise" sinc 250-2500 fade q 0.3 0.7 0.4 phaser 0.8 0.74 3 0.4 0.5 -t
publish_mp3 whoosh.wav "Magnifier.mp3"

# ---- music --------------------------------------------------------------------------------------

# A slow, quiet progression at 60 beats a minute, four beats a chord: C Am F G, then Am F C G, with a
# soft pad, a bass note and a plucked arpeggio. Every stem starts on its chord's beat; what rings past
# the end is laid back over the beginning, so the 32-second tune loops with no seam.
chords=(
  "C3 E3 G3|C2|C4 G4 C5 E5 G4 C5 E5 G5"
  "A2 C3 E3|A1|A3 E4 A4 C5 E4 A4 C5 E5"
  "F2 A2 C3|F1|F3 C4 F4 A4 C4 F4 A4 C5"
  "G2 B2 D3|G1|G3 D4 G4 B4 D4 G4 B4 D5"
  "A2 C3 E3|A1|A3 E4 A4 C5 E5 C5 A4 E4"
  "F2 A2 C3|F1|F3 C4 F4 A4 C5 A4 F4 C4"
  "C3 E3 G3|C2|C4 G4 C5 E5 G5 E5 C5 G4"
  "G2 B2 D3|G1|G3 D4 G4 B4 D5 B4 G4 D4"
)
beat_ms=500
bar=4
length=$((bar * ${#chords[@]}))
stems=()
for i in "${!chords[@]}"; do
  IFS='|' read -r pad bass arp <<< "${chords[$i]}"
  start=$((bar * i))
  read -r -a pad_notes <<< "$pad"
  read -r -a arp_notes <<< "$arp"
  # The pad swells in over a beat and fades while the next chord swells, so the chords overlap.
  pad_synth=()
  for n in "${pad_notes[@]}"; do pad_synth+=(triangle "$n"); done
  sx -r $rate -n -c 1 "$work/pad$i.wav" synth 5.5 "${pad_synth[@]}" remix - \
    lowpass 900 fade q 1.2 5.5 2 vol 0.5 pad "$start"
  sx -r $rate -n -c 1 "$work/bass$i.wav" synth 4.5 sine "$bass" fade q 0.3 4.5 1.5 vol 0.25 pad "$start"
  arp_synth=()
  delays=()
  for k in "${!arp_notes[@]}"; do
    arp_synth+=(pluck "${arp_notes[$k]}")
    delays+=("$(printf '%d.%03d' $((k * beat_ms / 1000)) $((k * beat_ms % 1000)))")
  done
  sx -r $rate -n -c 1 "$work/arp$i.wav" synth 2 "${arp_synth[@]}" \
    delay "${delays[@]}" remix - vol 0.9 pad "$start"
  stems+=(-v 0.3 "$work/pad$i.wav" -v 0.3 "$work/bass$i.wav" -v 0.3 "$work/arp$i.wav")
done
sx -m "${stems[@]}" -c 2 "$work/tune.wav" reverb 60 50 90 100 10
sx "$work/tune.wav" "$work/body.wav" trim 0 "$length"
sx "$work/tune.wav" "$work/tail.wav" trim "$length"
sx -m -v 1 "$work/body.wav" -v 1 "$work/tail.wav" "$work/loop.wav"
sx "$work/loop.wav" -b 16 "$work/music.wav" gain -n $music_peak
publish_mp3 music.wav "BGM.mp3"

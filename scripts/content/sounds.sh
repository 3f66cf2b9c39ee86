#!/usr/bin/env bash
# Makes the game's sound clips in content/sounds/ with sox: short, mono, 16 kHz Ogg Vorbis.
#
#   scripts/content/sounds.sh          remake every clip
#   scripts/content/sounds.sh NAME...  remake only these
#
# Loops (music, engine, water...) last a whole number of their rhythm's periods, so they repeat
# without a seam. Replace a clip by dropping NAME.ogg or NAME.wav in content/sounds/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/content/sounds"
command -v sox >/dev/null || { echo "sounds.sh: needs sox (scripts/deps installs it)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=16000
raw() { sox -q -n -r "$rate" -c 1 -b 16 "$@"; }
# Writes $1.ogg from the WAV $2, its peak at $3 dB (default -3). A level plays several loops at
# once: the steady noises sit well below the music, so that the mix does not clip.
encode() { sox -q "$2" -C 2 "$out/$1.ogg" norm "${3:--3}"; }

# A tune: one note a step ("-" is a rest), plucked, over a bass note per bar of eight steps.
tune() {
    local name="$1" step="$2" melody="$3" bass="$4" i=0 files=() bars=()
    for n in $melody; do
        i=$((i + 1))
        if [[ "$n" == - ]]; then
            raw "$tmp/$name-m$i.wav" trim 0 "$step"
        else
            raw "$tmp/$name-m$i.wav" synth "$step" pluck "$n" fade 0 "$step" 0.05
        fi
        files+=("$tmp/$name-m$i.wav")
    done
    i=0
    local bar
    bar="$(awk "BEGIN { print $step * 8 }")"
    for n in $bass; do
        i=$((i + 1))
        raw "$tmp/$name-b$i.wav" synth "$bar" triangle "$n" fade 0.02 "$bar" 0.1 vol 0.5
        bars+=("$tmp/$name-b$i.wav")
    done
    sox -q "${files[@]}" "$tmp/$name-melody.wav"
    sox -q "${bars[@]}" "$tmp/$name-bass.wav"
    sox -q -m "$tmp/$name-melody.wav" "$tmp/$name-bass.wav" "$tmp/$name.wav"
    encode "$name" "$tmp/$name.wav" -4
}

make_music() {  # the menu loop: bright, C major, 8 s
    tune music 0.25 \
        "C5 E5 G5 E5 C6 G5 E5 G5  A4 C5 F5 C5 A5 F5 C5 F5  G4 B4 D5 B4 G5 D5 B4 D5  C5 E5 G5 C6 G5 E5 C5 -" \
        "C3 F2 G2 C3"
}

make_level_music() {  # the level loop: driving, A minor, 6.4 s
    tune level_music 0.2 \
        "A4 A4 E5 A4 C5 A4 E5 D5  F4 F4 C5 F4 A4 F4 C5 A4  G4 G4 D5 G4 B4 G4 D5 B4  E4 E4 B4 E4 G#4 B4 E5 -" \
        "A2 F2 G2 E2"
}

make_countdown() {  # a beep each second for six seconds, then a long high one
    raw "$tmp/tick.wav" synth 0.12 sine 880 fade 0 0.12 0.04 pad 0 0.88
    raw "$tmp/last.wav" synth 0.6 sine 1320 fade 0 0.6 0.3
    sox -q "$tmp/tick.wav" "$tmp/ticks.wav" repeat 5
    sox -q "$tmp/ticks.wav" "$tmp/last.wav" "$tmp/countdown.wav"
    encode countdown "$tmp/countdown.wav"
}

make_click() {  # a short button tick
    raw "$tmp/click.wav" synth 0.05 square 1400 fade 0 0.05 0.045 lowpass 3000
    encode click "$tmp/click.wav" -6
}

make_engine() {  # the tanker's diesel: a low sawtooth with a 6 Hz throb, 2 s
    raw "$tmp/engine.wav" synth 2 sawtooth 48 synth 2 sine amod 6 60 lowpass 500
    encode engine "$tmp/engine.wav" -12
}

make_pump() {  # the water pump: a buzzing hum pulsing 4 times a second, 2 s
    raw "$tmp/pump.wav" synth 2 square 110 synth 2 sine amod 4 70 lowpass 900
    encode pump "$tmp/pump.wav" -14
}

make_water() {  # the jet: hissing noise, 2 s
    raw "$tmp/water.wav" synth 2 pinknoise highpass 500 lowpass 5000 tremolo 3 20
    encode water "$tmp/water.wav" -10
}

make_fire() {  # rumble with crackles, 2 s
    raw "$tmp/rumble.wav" synth 2 brownnoise lowpass 400
    raw "$tmp/crackle.wav" synth 2 whitenoise synth 2 square amod 11 100 synth 2 square amod 7 100 \
        vol 0.4 highpass 1500
    sox -q -m "$tmp/rumble.wav" "$tmp/crackle.wav" "$tmp/fire.wav"
    encode fire "$tmp/fire.wav" -10
}

make_rotor() {  # the helicopter: noise chopped by the blades, 12 beats a second, 2 s
    raw "$tmp/rotor.wav" synth 2 brownnoise synth 2 sine amod 12 100 lowpass 1200
    encode rotor "$tmp/rotor.wav" -12
}

make_steps() {  # two footsteps a second
    raw "$tmp/step.wav" synth 0.08 pinknoise synth 0.08 sine mix 120 fade 0 0.08 0.07 \
        lowpass 1200 pad 0 0.42
    sox -q "$tmp/step.wav" "$tmp/steps.wav" repeat 1
    encode steps "$tmp/steps.wav" -8
}

all=(music level_music countdown click engine pump water fire rotor steps)
for name in "${@:-${all[@]}}"; do
    if ! declare -F "make_$name" >/dev/null; then
        echo "sounds.sh: no recipe for '$name' (known: ${all[*]})" >&2
        exit 2
    fi
    "make_$name"
    echo "content/sounds/$name.ogg"
done

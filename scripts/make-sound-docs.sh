#!/usr/bin/env bash
# Renders every factory program with the test phrase of tools/make_sound_phrase.py and
# writes docs/sounds.md: name, peak and RMS level, and a spectrogram (docs/sounds/*.png)
# of each. Needs sox, which only this script uses; it is installed when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_BUILD_DIR:-$top/build}
SORREL_EXTRA_PACKAGES="sox ${SORREL_EXTRA_PACKAGES:-}" "$top/scripts/install-deps.sh"
"$top/scripts/build.sh" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bank="$top/resources/banks/Sorrel.fxb"
docs="$top/docs"
mkdir -p "$docs/sounds"
rm -f "$docs/sounds/"*.png
python3 "$top/tools/make_sound_phrase.py" "$work/phrase.mid"

{
  echo "# Factory sounds"
  echo
  echo "The 32 programs of the factory bank (\`resources/banks/factory.txt\`), each rendered by"
  echo "\`sorrel-render --bank resources/banks/Sorrel.fxb --program N\` with the test phrase of"
  echo "\`tools/make_sound_phrase.py\` at 120 beats a minute: a C major chord, a rising melody and"
  echo "a held C, then the release. Peak and RMS are over both channels; RMS over the first"
  echo "3.5 s, where the phrase plays. \`scripts/make-sound-docs.sh\` writes this page."
  echo
  echo "| Program | Name | Peak dBFS | RMS dBFS | Spectrogram |"
  echo "|---|---|---:|---:|---|"
} >"$work/sounds.md"

program=0
grep -E '^\[[A-D][1-8]\]' "$top/resources/banks/factory.txt" | while read -r slot name; do
  slot=${slot//[\[\]]/}
  wav="$work/$slot.wav"
  "$build/tools/sorrel-render" -q --bank "$bank" --program "$program" --tail 10 --format float \
    "$work/phrase.mid" -o "$wav"
  peak=$(sox -V1 "$wav" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
  rms=$(sox -V1 "$wav" -n trim 0 3.5 stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
  picture="sounds/$slot.png"
  sox -V1 "$wav" -n remix 1,2 spectrogram -x 480 -y 160 -z 90 -t "$slot $name" -c "" -o "$docs/$picture"
  echo "| $slot | $name | $peak | $rms | ![$slot $name]($picture) |" >>"$work/sounds.md"
  program=$((program + 1))
done
mv "$work/sounds.md" "$docs/sounds.md"
echo "wrote $docs/sounds.md and $docs/sounds/*.png"

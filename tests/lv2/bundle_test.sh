#!/usr/bin/env bash
# The bundle as LV2's own tools read it: its Turtle is valid against the vocabularies
# installed in /usr/lib/lv2, and lv2info finds an instrument plug-in with all its ports.
#     bundle_test.sh BUNDLE
set -euo pipefail
bundle=$(realpath "$1")
# lilv reads every folder on LV2_PATH as a bundle: give it a folder with ours alone, and
# the vocabularies.
path=$(mktemp -d)
trap 'rm -rf "$path"' EXIT
ln -s "$bundle" "$path/Sorrel.lv2"
mapfile -t vocabularies < <(find /usr/lib/lv2 -name '*.ttl' | sort)
sord_validate "${vocabularies[@]}" "$bundle"/*.ttl
info=$(LV2_PATH=$path:/usr/lib/lv2 lv2info urn:velta:sorrel)
ports=$(grep -c '^\s*Port [0-9]*:$' <<<"$info" || true)
expected=$(grep -c 'lv2:index' "$bundle/sorrel.ttl")
if [[ $ports -lt 4 || $ports != "$expected" ]] || ! grep -q 'Class: *Instrument Plugin$' <<<"$info"; then
  echo "lv2info lists $ports ports of the $expected described, or no instrument:" >&2
  echo "$info" >&2
  exit 1
fi
echo "the bundle validates and lv2info lists the plug-in with $ports ports"

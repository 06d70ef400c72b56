#!/usr/bin/env bash
# What a host sees of the module must not change: sorrel-inspect's report, with the
# factory bank as the default bank, against the copy committed in golden/.
#     inspect_report_test.sh SORREL-INSPECT SORREL.SO FACTORY.FXB GOLDEN.TXT
set -euo pipefail
inspect=$1 module=$2 bank=$3 golden=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/user/VELTA/Sorrel"
cp "$bank" "$work/user/VELTA/Sorrel/Sorrel.fxb"
# The module's path is the one line that depends on the build.
XDG_DATA_HOME="$work/user" XDG_DATA_DIRS="$work/nowhere" HOME="$work" \
  "$inspect" "$module" | sed '1s/^Module .*/Module          Sorrel.so/' >"$work/report.txt"
if ! diff -u "$golden" "$work/report.txt"; then
  echo "the report differs from $golden" >&2
  exit 1
fi

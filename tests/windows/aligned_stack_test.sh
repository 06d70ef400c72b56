#!/usr/bin/env bash
# Fails when Windows objects move 256-bit values to or from the stack with an aligned
# instruction: GCC takes the stack in AVX2 code for 32-byte aligned, but Win64 keeps
# only 16, so such a move faults where the frame happens to sit.
# Usage: aligned_stack_test.sh <objdump> <object> ...
set -euo pipefail
objdump=$1
shift
found=$("$objdump" -d --no-show-raw-insn "$@" |
  grep -E 'vmov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq)[[:space:]].*%ymm' | grep -E '\(%r(sp|bp)\)' || true)
if [[ -n $found ]]; then
  echo "aligned 256-bit stack accesses:"
  echo "$found"
  exit 1
fi
echo "no aligned 256-bit stack accesses in $# objects"

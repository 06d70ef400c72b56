#!/usr/bin/env bash
# The layering check on a small tree with known faults and allowed includes: it must
# fail, reporting exactly the faults and the listed exception that is gone.
set -uo pipefail
here=$(dirname "$0")
output=$("$here/layering_test.sh" "$here/fixture" "$here/fixture/known_exceptions.txt")
status=$?
if [[ $status -ne 1 ]]; then
    echo "expected the check to fail, it exited with $status"
    exit 1
fi
diff <(sort <<<"$output") <(sort "$here/fixture/expected.txt")

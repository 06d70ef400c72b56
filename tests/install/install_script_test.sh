#!/usr/bin/env bash
# scripts/install.sh against a temporary HOME and prefix: files land where a host and
# the plug-in look, a default bank the user saved survives a second install, uninstall
# leaves nothing of ours, and bad arguments change nothing.
# cmake --install does the same for all users.
# usage: install_script_test.sh INSTALL_SH MODULE FACTORY_BANK SORREL_INSPECT BUILD_DIR
set -uo pipefail
install_sh=$1 module=$2 factory=$3 inspect=$4 build=$5
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tree() { (cd "$1" && find . | sort && find . -type f -exec sha256sum {} + | sort); }
run() { env -u XDG_DATA_HOME HOME="$root/home" "$install_sh" "$@" >"$root/out" 2>&1; }

mkdir -p "$root/home/.vst" "$root/prefix/lib"
echo "another plug-in" >"$root/home/.vst/Other.so"
before_home=$(tree "$root/home")
before_prefix=$(tree "$root/prefix")

# For this user.
run --module "$module" || fail "per-user install: $(cat "$root/out")"
data="$root/home/.local/share/VELTA/Sorrel"
cmp -s "$module" "$root/home/.vst/Sorrel.so" || fail "the module is not in ~/.vst"
cmp -s "$factory" "$data/Sorrel.fxb" || fail "the default bank is not the factory bank"
grep -qx "Sorrel Setup" "$data/Sorrel VST.nfo" && sed -n 2p "$data/Sorrel VST.nfo" | grep -qx "[0-9A-F]\{8\}" ||
  fail "no installer information for the about box: $(cat "$data/Sorrel VST.nfo" 2>&1)"
HOME="$root/home" XDG_DATA_DIRS="$root/nowhere" "$inspect" "$root/home/.vst/Sorrel.so" | grep -q "^  0   Sub Bass$" ||
  fail "the installed module does not start with the installed default bank"

# A second install keeps the default bank the user saved since.
printf 'mine' | dd of="$data/Sorrel.fxb" bs=1 seek=200 conv=notrunc status=none
saved=$(sha256sum <"$data/Sorrel.fxb")
run --module "$module" || fail "second install: $(cat "$root/out")"
grep -q "kept your own default bank" "$root/out" || fail "the second install does not say it kept the user's bank"
[ "$(sha256sum <"$data/Sorrel.fxb")" = "$saved" ] || fail "the second install overwrote the user's bank"
cmp -s "$factory" "$data/Factory.fxb" || fail "the factory bank is not beside the user's bank"

run --uninstall || fail "uninstall: $(cat "$root/out")"
[ "$(sha256sum <"$data/Sorrel.fxb")" = "$saved" ] || fail "uninstall removed the user's bank"
rm "$data/Sorrel.fxb"
rmdir -p "$data" 2>/dev/null
[ "$(tree "$root/home")" = "$before_home" ] || fail "uninstall left files: $(tree "$root/home")"

# A clean install and uninstall leave HOME as it was; XDG_DATA_HOME is honoured.
env HOME="$root/home" XDG_DATA_HOME="$root/home/data" "$install_sh" --module "$module" >"$root/out" 2>&1 ||
  fail "install with XDG_DATA_HOME: $(cat "$root/out")"
cmp -s "$factory" "$root/home/data/VELTA/Sorrel/Sorrel.fxb" || fail "XDG_DATA_HOME is not honoured"
env HOME="$root/home" XDG_DATA_HOME="$root/home/data" "$install_sh" --uninstall >"$root/out" 2>&1
[ "$(tree "$root/home")" = "$before_home" ] || fail "uninstall left files: $(tree "$root/home")"

# For all users, under a prefix.
run --system --prefix "$root/prefix" --module "$module" || fail "system install: $(cat "$root/out")"
cmp -s "$module" "$root/prefix/lib/vst/Sorrel.so" || fail "the module is not in PREFIX/lib/vst"
cmp -s "$factory" "$root/prefix/share/VELTA/Sorrel/Sorrel.fxb" || fail "the bank is not in PREFIX/share/VELTA/Sorrel"
HOME="$root/home" XDG_DATA_DIRS="$root/nowhere:$root/prefix/share" "$inspect" "$root/prefix/lib/vst/Sorrel.so" |
  grep -q "^  0   Sub Bass$" || fail "the module does not find the all-users default bank"
run --system --prefix "$root/prefix" --uninstall || fail "system uninstall: $(cat "$root/out")"
[ "$(tree "$root/prefix")" = "$before_prefix" ] || fail "system uninstall left files: $(tree "$root/prefix")"

# Bad arguments: usage, exit status 2, nothing changed.
for arguments in "--bogus" "extra" "--prefix" "--prefix $root/prefix" "--module" \
                 "--uninstall --module $module" "--system --prefix"; do
  # shellcheck disable=SC2086
  run $arguments
  status=$?
  [ "$status" -eq 2 ] || fail "'$arguments' exits with $status, not 2"
  grep -q "^usage:" "$root/out" || fail "'$arguments' prints no usage"
done
[ "$(tree "$root/home")" = "$before_home" ] || fail "bad arguments changed HOME"
[ "$(tree "$root/prefix")" = "$before_prefix" ] || fail "bad arguments changed the prefix"

# cmake --install, twice: the second keeps a default bank put there in between.
cmake --install "$build" --prefix "$root/cmake" >"$root/out" 2>&1 || fail "cmake --install: $(cat "$root/out")"
cmp -s "$module" "$root/cmake/lib/vst/Sorrel.so" || fail "cmake --install: the module is not in PREFIX/lib/vst"
cmp -s "$factory" "$root/cmake/share/VELTA/Sorrel/Sorrel.fxb" || fail "cmake --install: no default bank"
grep -qx "Sorrel Setup" "$root/cmake/share/VELTA/Sorrel/Sorrel VST.nfo" || fail "cmake --install: no installer information"
echo "their own" >"$root/cmake/share/VELTA/Sorrel/Sorrel.fxb"
cmake --install "$build" --prefix "$root/cmake" >"$root/out" 2>&1
grep -q "their own" "$root/cmake/share/VELTA/Sorrel/Sorrel.fxb" || fail "cmake --install overwrote a default bank"

[ "$failures" -eq 0 ] && echo "all install checks passed"
exit "$failures"

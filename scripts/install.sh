#!/usr/bin/env bash
# Installs Sorrel for a VST 2.4 host: the module into ~/.vst, and the factory bank as the
# default bank and the installer information the about box shows into the per-user data
# folder, or with --system into /usr/local/lib/vst
# and the all-users data folder. A default bank that is not the one we installed (one the
# user saved from the editor) is kept. A manifest in the data folder records what was
# installed, with its checksum, so that --uninstall removes exactly that.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'EOF'
usage: scripts/install.sh [--system [--prefix DIR]] [--module FILE.so] [--uninstall]

  (no option)     install for this user: the module into ~/.vst, the factory bank as the
                  default bank into ${XDG_DATA_HOME:-~/.local/share}/VELTA/Sorrel
  --system        install for all users: PREFIX/lib/vst and PREFIX/share/VELTA/Sorrel
  --prefix DIR    the PREFIX of --system (default /usr/local)
  --module FILE   the module to install (default: build/plugin/Sorrel.so, built first
                  when it is missing)
  --uninstall     remove what an earlier install put there, and nothing else
  -h, --help      show this text

A default bank that you saved yourself is never overwritten; the factory bank is then
still installed beside it as "Factory.fxb", which the editor can load.
EOF
}

refuse() {
  echo "install.sh: $1" >&2
  usage >&2
  exit 2
}

system=0 uninstall=0 prefix="" module=""
while [ $# -gt 0 ]; do
  case "$1" in
    --system) system=1 ;;
    --uninstall) uninstall=1 ;;
    --prefix | --module)
      [ $# -ge 2 ] && [ -n "$2" ] || refuse "$1 needs a value"
      if [ "$1" = --prefix ]; then prefix=$2; else module=$2; fi
      shift ;;
    -h | --help) usage; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
  shift
done
[ -z "$prefix" ] || [ "$system" -eq 1 ] || refuse "--prefix goes with --system"
[ -z "$module" ] || [ "$uninstall" -eq 0 ] || refuse "--module goes with an install, not --uninstall"

if [ "$system" -eq 1 ]; then
  prefix=${prefix:-/usr/local}
  case "$prefix" in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac
  vst_dir="$prefix/lib/vst"
  data_dir="$prefix/share/VELTA/Sorrel"
else
  [ -n "${HOME:-}" ] || refuse "HOME is not set"
  data_home=${XDG_DATA_HOME:-}
  case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
  vst_dir="$HOME/.vst"
  data_dir="$data_home/VELTA/Sorrel"
fi
manifest="$data_dir/.sorrel-install"
bank="$data_dir/Sorrel.fxb"
factory="$top/resources/banks/Sorrel.fxb"

checksum() { sha256sum "$1" | cut -d' ' -f1; }

# The checksum the manifest holds for a path, or nothing.
recorded() {
  [ -f "$manifest" ] || return 0
  awk -v path="$1" '$1 == "file" && substr($0, length($1 $2) + 3) == path { print $2 }' "$manifest"
}

if [ "$uninstall" -eq 1 ]; then
  if [ ! -f "$manifest" ]; then
    echo "nothing to uninstall: no record of an install in $data_dir"
    exit 0
  fi
  # Files first, then the folders we made, deepest first.
  while read -r kind sum path; do
    [ "$kind" = file ] || continue
    if [ ! -e "$path" ]; then
      continue
    elif [ "$(checksum "$path")" = "$sum" ]; then
      rm -f "$path" && echo "removed $path"
    else
      echo "kept $path: it changed since it was installed"
    fi
  done <"$manifest"
  folders=$(awk '$1 == "dir" { print substr($0, 7) }' "$manifest" | sort -r)
  rm -f "$manifest"
  while IFS= read -r folder; do
    [ -n "$folder" ] && rmdir "$folder" 2>/dev/null && echo "removed $folder/" || true
  done <<<"$folders"
  [ ! -e "$bank" ] || echo "left your own default bank $bank"
  exit 0
fi

[ -f "$factory" ] || { echo "install.sh: the factory bank $factory is missing" >&2; exit 1; }
if [ -z "$module" ]; then
  module="${SORREL_BUILD_DIR:-$top/build}/plugin/Sorrel.so"
  [ -f "$module" ] || "$top/scripts/build.sh"
fi
[ -f "$module" ] || { echo "install.sh: no module at $module" >&2; exit 1; }

entries=()
make_folder() {
  local missing=() folder=$1
  while [ ! -d "$folder" ]; do
    missing+=("$folder")
    folder=$(dirname "$folder")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mkdir -p "$1"
  for folder in "${missing[@]}"; do entries+=("dir - $folder"); done
}
put() { # source, target
  make_folder "$(dirname "$2")"
  rm -f "$2" # a link from an earlier hand install is replaced, not written through
  cp "$1" "$2"
  chmod 644 "$2"
  entries+=("file $(checksum "$2") $2")
  echo "installed $2"
}

# Folders made by an earlier install stay ours.
[ -f "$manifest" ] && while IFS= read -r line; do
  case "$line" in "dir "*) entries+=("$line") ;; esac
done <"$manifest"

put "$module" "$vst_dir/Sorrel.so"
chmod 755 "$vst_dir/Sorrel.so"
# What the about box shows of this install: our name, and the version in hexadecimal.
version=$(sed -n 's/.*kCurrentRecordVersion = 0x\([0-9A-Fa-f]\{8\}\).*/\1/p' "$top/plugin/records/RecordVersion.h")
[ -n "$version" ] || { echo "install.sh: no version in plugin/records/RecordVersion.h" >&2; exit 1; }
info=$(mktemp)
trap 'rm -f "$info"' EXIT
printf 'Sorrel Setup\n%s\n' "$version" >"$info"
put "$info" "$data_dir/Sorrel VST.nfo"
put "$factory" "$data_dir/Factory.fxb"
if [ ! -e "$bank" ] || [ "$(checksum "$bank")" = "$(recorded "$bank")" ] ||
   [ "$(checksum "$bank")" = "$(checksum "$factory")" ]; then
  put "$factory" "$bank"
else
  echo "kept your own default bank $bank; the factory bank is beside it as Factory.fxb"
fi
printf '%s\n' "${entries[@]}" | awk '!seen[$0]++' >"$manifest.new"
mv "$manifest.new" "$manifest"

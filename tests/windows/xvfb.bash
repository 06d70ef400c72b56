# Sourced: start_xvfb starts a private Xvfb and sets DISPLAY and xvfb_pid; the server
# names its display itself once it is ready (-displayfd), so no number is guessed.
# start_wine_display does that for wine in $WINEPREFIX, whose programs then use it.
start_xvfb() {
  local numbers
  numbers=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$numbers" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $numbers ]] && break
    sleep 0.05
  done
  local number
  number=$(head -n1 "$numbers")
  rm -f "$numbers"
  [[ -n $number ]] || { echo "no Xvfb could start" >&2; return 1; }
  export DISPLAY=:$number
}

# The wine server of the prefix starts afresh on each side: it keeps the display and
# resolution it began with. The prefix's dots per inch become $1 (96 when not given).
start_wine_display() {
  local here
  here=$(dirname "${BASH_SOURCE[0]}")
  wineserver -k 2>/dev/null || true
  start_xvfb
  trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export SORREL_WINE_DISPLAY=1
  "$here/set-wine-dpi.sh" "${1:-96}"
  wineserver -k 2>/dev/null || true
}

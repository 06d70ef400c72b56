# Sourced: start_xvfb starts a private Xvfb and sets DISPLAY and xvfb_pid; the server
# names its display itself once it is ready (-displayfd), so no number is guessed.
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

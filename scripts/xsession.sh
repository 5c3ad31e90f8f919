# Sourced by the scripts that drive Vanto on a screen of their own (tests/smoke/smoke_session.sh,
# bench/under_xvfb.sh, docs/take-*.sh, tools/screenshot_playing.sh): a private Xvfb display under
# openbox, and waits that give up after a time-out instead of hanging.
#   xsession_start FOLDER   starts Xvfb on a free display number (-displayfd) and openbox, exports
#                           DISPLAY and returns once openbox manages windows; logs go to FOLDER.
#                           The screen is 1024x768 unless XSESSION_SCREEN says otherwise (WxH).
#   xsession_stop           stops the program xsession_launch started, openbox and Xvfb again; call
#                           it from the script's own EXIT trap.
#   xsession_launch FOLDER COMMAND...  starts the command in FOLDER in the background.
#   xsession_end_launched   stops the command xsession_launch started and waits for it.
#   xsession_wait SECONDS COMMAND...   polls the command until it succeeds, or fails after SECONDS.
#   xsession_window NAME [SECONDS]     prints the id of the visible window named exactly NAME,
#                                      waiting up to SECONDS (30 unless given); fails after that.
#   xsession_require WHO TOOL...       exits 1, saying which is missing, unless every TOOL is on PATH.
#   xsession_geometry WINDOW           prints the window's position on the screen and its size: X Y W H.
# Needs Xvfb, openbox, xdotool and xwininfo (scripts/packages.txt).

xsession_xvfb_pid=""
xsession_wm_pid=""
xsession_launched_pid=""

xsession_require() {
  local who=$1
  shift
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$who: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
  done
}

xsession_wait() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

xsession_start() {
  local folder=$1
  # Xvfb picks a free number and writes it to the file once it listens.
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1024x768}x24" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  xsession_xvfb_pid=$!
  exec 3>&-
  xsession_wait 30 test -s "$folder/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$folder/display")"
  # openbox runs its start-up command once it manages windows; a window mapped earlier may be missed.
  openbox --startup "touch $folder/wm-ready" >"$folder/openbox.log" 2>&1 &
  xsession_wm_pid=$!
  xsession_wait 30 test -e "$folder/wm-ready" || { echo "openbox did not start" >&2; return 1; }
}

xsession_launch() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@") &
  xsession_launched_pid=$!
}

xsession_end_launched() {
  [ -n "$xsession_launched_pid" ] || return 0
  kill "$xsession_launched_pid" 2>/dev/null || true
  wait "$xsession_launched_pid" 2>/dev/null || true
  xsession_launched_pid=""
}

xsession_stop() {
  local pid
  xsession_end_launched
  for pid in $xsession_wm_pid $xsession_xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $xsession_wm_pid $xsession_xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  xsession_wm_pid=""
  xsession_xvfb_pid=""
}

xsession_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

xsession_window() {
  local name=$1 seconds=${2:-30} id
  local deadline=$((SECONDS + seconds))
  until id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1) && [ -n "$id" ]; do
    if [ $SECONDS -ge $deadline ]; then
      echo "no window named $name after ${seconds}s" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "$id"
}

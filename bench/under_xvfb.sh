#!/usr/bin/env bash
# Runs a command on a private Xvfb display under openbox (the way the smoke test and the figures in
# the README are taken), then stops both: under_xvfb.sh COMMAND [ARGUMENTS...]
# The command's own exit code is the script's.
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 150); do [ -s "$work/display" ] && break; sleep 0.2; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 150); do [ -e "$work/wm-ready" ] && break; sleep 0.2; done
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$@"

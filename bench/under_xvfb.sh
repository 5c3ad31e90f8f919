#!/usr/bin/env bash
# Runs a command on a private Xvfb display under openbox (the way the smoke test and the figures in
# the README are taken), then stops both: under_xvfb.sh COMMAND [ARGUMENTS...]
# The command's own exit code is the script's.
set -euo pipefail
source "$(dirname "$0")/../scripts/xsession.sh"
work=$(mktemp -d)
cleanup() {
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

xsession_start "$work"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$@"

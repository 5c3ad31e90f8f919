#!/usr/bin/env bash
# Retakes the pictures of the dialogs (docs/dialog-*.png) from the real program: a private Xvfb
# display with openbox, Vanto started in a copy of samples/, each dialog opened from the menu with the
# mouse (the export dialog with E) and captured with its window frame (ImageMagick's import). The
# frame edit and export dialogs are taken with the samples loaded; then the samples written out as a
# GIF by --export are opened in Vanto itself, playing (docs/guide-exported-gif.png).
# Usage: docs/take-dialog-screenshots.sh [program]   (default: build/app/vanto)
# Needs xvfb, openbox, xdotool and imagemagick (scripts/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/app/vanto}")
out=$root/docs
# A fixed, short folder, so that the full paths in the frame edit list fit its width.
work=/tmp/vanto-dialogs
config=/tmp/vanto-dialogs-config
rm -rf "$work" "$config"

source "$root/scripts/xsession.sh"
session=$(mktemp -d)
cleanup() {
  xsession_stop
  rm -rf "$work" "$config" "$session"
}
trap cleanup EXIT
xsession_start "$session"
export XDG_CONFIG_HOME=$config
mkdir -p "$work"
cp "$root"/samples/*.bmp "$work/"

wait_for() {  # a window whose name is $1; prints its id
  xsession_window "$1" 10 || exit 1
}

menu() {  # pop-up $1 (0 file, 1 functions, 2 help), item $2 (from 0); the menu bar is the frame's second row
  xdotool mousemove $((122 + 37 * $1)) 128 click 1
  sleep 0.4
  xdotool mousemove $((160 + 37 * $1)) $((149 + 22 * $2)) click 1
}

shot() {  # the dialog named $1, with its frame, as docs/$2.png; then Escape closes it
  local dialog
  dialog=$(wait_for "$1")
  sleep 0.5
  import -frame -window "$dialog" "$out/$2.png"
  echo "took docs/$2.png"
  xdotool key Escape
  sleep 0.5
}

xsession_launch "$work" "$program"
xdotool windowactivate --sync "$(wait_for 'Vanto Version1.0')"
sleep 1

menu 1 0
shot '지연시간' dialog-delay
menu 0 1
shot '종료' dialog-exit
menu 2 0
shot 'About Vanto Version 1.0' dialog-about

menu 0 0
dialog=$(wait_for 'File Open')
sleep 0.5
X=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$dialog" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove $((X + 173)) $((Y + 71)) click 1  # into the listing, then every file
xdotool key ctrl+a
xdotool key Return
sleep 1
menu 1 1
shot '프레임 편집' dialog-frame-edit
xdotool key e
shot '내보내기' dialog-export

xsession_end_launched

mkdir -p "$work/exported"
"$program" --open "$work" --export "$work/exported/walk.gif" --export-zoom 2 >/dev/null
xsession_launch "$work/exported" "$program" --open walk.gif --play
main=$(wait_for 'Vanto Version1.0')
xdotool windowactivate --sync "$main"
sleep 1.5
import -frame -window "$main" "$out/guide-exported-gif.png"
echo "took docs/guide-exported-gif.png"
xsession_end_launched

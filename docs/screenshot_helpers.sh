# Sourced by docs/take-screenshots.sh and docs/take-view-screenshots.sh (with $root set): the private
# session they take their pictures in, starting Vanto in a folder, the menu, the open command with
# every file chosen, and pictures of the screen.
#   screenshots_begin [PROGRAM]   sets $program (default build/app/vanto), $out (docs/) and $work
#                                 (/tmp/vanto-guide, a fixed folder so that the paths in the pictures
#                                 read well), starts the Xvfb session (XSESSION_SCREEN for its size)
#                                 and stops it and removes $work when the script ends.

source "$root/scripts/xsession.sh"

screenshots_begin() {
  program=$(realpath "${1:-$root/build/app/vanto}")
  out=$root/docs
  work=/tmp/vanto-guide
  rm -rf "$work"
  session=$(mktemp -d)
  trap 'xsession_stop; rm -rf "$work" "$session"' EXIT
  xsession_start "$session"
  export XDG_CONFIG_HOME=$work/config
}

wait_for() {  # a window whose name is $1; prints its id
  xsession_window "$1" 10 || exit 1
}

start() {  # starts Vanto in folder $1
  xsession_launch "$1" "$program"
  xdotool windowactivate --sync "$(wait_for 'Vanto Version1.0')"
  sleep 1
}

origin() {  # the client area's top-left corner of window $1 on the screen, as X and Y
  X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

shot() {  # the main window's frame as docs/$1.png
  sleep "${2:-0.5}"
  import -window root -crop 640x500+100+100 +repage "$out/$1.png"
  echo "took docs/$1.png"
}

menu() {  # pop-up $1 (0 file, 1 functions), item $2 (from 0); the menu bar is the frame's second row
  xdotool mousemove $((122 + 37 * $1)) 128 click 1
  sleep 0.4
  [ -n "${2:-}" ] && xdotool mousemove $((160 + 37 * $1)) $((149 + 22 * $2)) click 1
  return 0
}

open_all() {  # the open command, every file of the folder selected
  menu 0 0
  local dialog
  dialog=$(wait_for 'File Open')
  sleep 0.5
  origin "$dialog"
  xdotool mousemove $((X + 173)) $((Y + 71)) click 1
  xdotool key ctrl+a
  [ "${1:-}" = show ] && shot guide-file-dialog
  xdotool key Return
  sleep 1
}

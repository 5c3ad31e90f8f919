# Sourced by the smoke tests: the set-up they share on top of scripts/xsession.sh.
#   smoke_session_start WHO TOOL...  exits 1 unless every TOOL is on PATH, makes the scratch folder
#                                    $work and starts a private X display under openbox; whatever
#                                    happens after, the program started as $app_pid, the display and
#                                    $work go again when the script ends.
#   fail TEXT...                     says "WHO: TEXT" and the program's log ($work/app.log), exits 1.
#   smoke_expect_exit CODE SECONDS WHAT  waits up to SECONDS for $app_pid to end, then fails unless it
#                                    ended with exit code CODE; WHAT says after what it should end.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"

smoke_who=""
work=""
app_pid=""

smoke_session_cleanup() {
  [ -n "$app_pid" ] && { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  xsession_stop
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "$smoke_who: $*"
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log"
  exit 1
}

smoke_session_start() {
  smoke_who=$1
  xsession_require "$@"
  work=$(mktemp -d)
  trap smoke_session_cleanup EXIT
  trap "exit 1" TERM INT HUP
  xsession_start "$work" || fail "no private X display"
}

smoke_expect_exit() {
  local code=$1 seconds=$2 what=$3
  xsession_wait "$seconds" eval '! kill -0 "$app_pid" 2>/dev/null' ||
    fail "the program is still running after $what"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq "$code" ] || fail "the program ended with exit code $status after $what, not $code"
}

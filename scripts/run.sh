#!/usr/bin/env bash
# Sets up, builds and starts Vanto with the bundled sample frames as its working folder. It builds in
# a folder of its own (build-run), so it never changes what scripts/test.sh built and tested.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vanto needs a graphical display (X11 or Wayland) and neither DISPLAY nor WAYLAND_DISPLAY is set;" \
    "to try it without one, start it under xvfb-run (xvfb-run -a scripts/run.sh)." >&2
  exit 1
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build-run -DVANTO_TESTS=OFF
cd "$root/samples"
exec "$root/build-run/app/vanto" "$@"

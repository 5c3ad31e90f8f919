#!/usr/bin/env bash
# Sets up, builds and starts Vanto with the bundled sample frames as its working folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DVANTO_TESTS=OFF
if [ ! -x "$root/build/app/vanto" ]; then
  echo "Vanto is built as far as it exists; the program itself is not there yet."
  exit 0
fi
cd "$root/samples"
exec "$root/build/app/vanto" "$@"

#!/usr/bin/env bash
# Sets up, then builds and runs the whole suite twice: a normal build and a sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
status=0
for variant in normal sanitize; do
  folder=build
  options=(-DVANTO_WERROR=$werror)
  if [ "$variant" = sanitize ]; then
    folder=build-asan
    options+=(-DVANTO_SANITIZE=ON)
  fi
  echo "== $variant build"
  "$root/scripts/build.sh" "$folder" "${options[@]}"
  echo "== $variant tests"
  ctest --test-dir "$root/$folder" --output-on-failure -j "$jobs" || status=1
done
exit $status

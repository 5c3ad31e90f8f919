#!/usr/bin/env bash
# Installs the Debian packages in scripts/packages.txt that are missing (with sudo when not root).
# Waits up to five minutes for another apt-get or an unattended upgrade to let go of the dpkg lock.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for package in "${wanted[@]}"; do
  # Installed, even while its triggers still wait to run.
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
    grep -q -E '^install ok (installed|triggers-pending|triggers-awaited)$' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# apt-get itself waits for dpkg's lock, but not for the package lists' lock that "update" takes.
deadline=$((SECONDS + 300))
apt_get() {
  local errors
  errors=$(mktemp)
  until $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>"$errors"; do
    if ! grep -q -E 'Could not get lock|Unable to lock' "$errors" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    echo "Waiting for another package manager to finish..." >&2
    sleep 5
  done
  cat "$errors" >&2
  rm -f "$errors"
}
echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"

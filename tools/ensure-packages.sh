#!/bin/sh
# Installs the Debian packages named in $PACKAGES that are missing: with
# apt-get when run as root, otherwise says exactly what to install.
# $OPTIONAL_PACKAGES are installed the same way where the archive has them;
# one that cannot be had (or a run without root) is named and skipped,
# never an error.
is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=""
for p in $PACKAGES; do
  is_installed "$p" || missing="$missing $p"
done
missing_optional=""
for p in $OPTIONAL_PACKAGES; do
  is_installed "$p" || missing_optional="$missing_optional $p"
done
[ -z "$missing$missing_optional" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  [ -n "$missing_optional" ] &&
    echo "Optional packages missing (skipped):$missing_optional  (sudo apt-get install$missing_optional)"
  [ -z "$missing" ] && exit 0
  echo "Missing packages:$missing"
  echo "Install them with:  sudo apt-get install$missing"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  # shellcheck disable=SC2086 # one word a package
  apt-get install -y -q $missing >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null && apt-get install -y -q $missing; } || exit 1
fi
unavailable=""
for p in $missing_optional; do
  echo "Installing (optional): $p"
  apt-get install -y -q "$p" >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1 && apt-get install -y -q "$p" >/dev/null 2>&1; } ||
    unavailable="$unavailable $p"
done
[ -n "$unavailable" ] && echo "Not available here, skipped:$unavailable"
exit 0

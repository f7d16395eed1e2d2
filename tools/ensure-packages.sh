#!/bin/sh
# Installs the Debian packages named in $PACKAGES that are missing: with
# apt-get when run as root, otherwise says exactly what to install.
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q $missing >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null && apt-get install -y -q $missing; }
else
  echo "Missing packages:$missing"
  echo "Install them with:  sudo apt-get install$missing"
  exit 1
fi

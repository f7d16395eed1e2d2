#!/usr/bin/env bash
# The Debian package as a user gets it: `make package` on this tree, dpkg -i,
# the manual page, both programs from /usr/bin, lintian, and removal.
# Needs root; skipped otherwise, and when lumalister is installed already.
source "$(dirname "$0")/lib.sh"
SKIPPED=77
not() { ! "$@"; }

if [ "$(id -u)" != 0 ]; then
    echo "skipped: installing a package needs root"
    exit $SKIPPED
fi
# One at a time on a machine: other work trees may run this test too.
exec 9>/tmp/lumalister-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' lumalister 2>/dev/null | grep -q "ok installed"; then
    echo "skipped: lumalister is installed on this machine; not replacing it"
    exit $SKIPPED
fi
SOURCE=$(cd "$HERE/../.." && pwd)
DEB=$SOURCE/build-package/lumalister_3.00-1_amd64.deb

remove_package() { dpkg -r lumalister >/dev/null 2>&1; }
trap 'remove_package; cleanup' EXIT

make -C "$SOURCE" package JOBS=4 >"$WORK/package.log" 2>&1
check "make package" [ $? = 0 ]
check "it gives lumalister_3.00-1_amd64.deb" [ -f "$DEB" ]
[ -f "$DEB" ] || { tail -20 "$WORK/package.log"; finish; }

dpkg -i "$DEB" >"$WORK/dpkg.log" 2>&1
check "dpkg -i installs it" [ $? = 0 ]
check "man lumalst opens" grep -q "^LUMALST(1) .* LUMALST(1)$" \
    <<<"$(MANPAGER=cat MANWIDTH=80 man lumalst 2>&1)"
check "man lumaset opens" grep -q "^LUMASET(1) .* LUMASET(1)$" <<<"$(MANPAGER=cat MANWIDTH=80 man lumaset 2>&1)"
check "lumalst --version" [ "$(/usr/bin/lumalst --version)" = "lumalst 3.00" ]
check "lumaset --version" [ "$(/usr/bin/lumaset --version)" = "lumaset 3.00" ]
check "lumaset --show /usr/bin/lumalst prints the shipped settings" \
    [ "$(/usr/bin/lumaset --show /usr/bin/lumalst)" = "$("$BIN/lumaset" --show "$BIN/lumalst")" ]
check "the programs are stripped" not grep -q "not stripped" <<<"$(file -L /usr/bin/lumals[et])"
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1
check "lintian: no error and no warning" [ $? = 0 ]
grep -E "^[EW]:" "$WORK/lintian.log"

remove_package
gone() { [ ! -e /usr/bin/lumalst ] && [ ! -e /usr/share/man/man1/lumalst.1.gz ]; }
check "dpkg -r removes it" gone
finish

#!/usr/bin/env bash
# The Debian package as a distribution builds it and a user gets it, with
# nothing installed on this machine: dpkg-buildpackage on a copy of this tree
# (tools/package.sh, what `make package` runs) with marker flags in CPPFLAGS,
# CXXFLAGS and LDFLAGS; lintian; the files against package_files.txt; the
# -dbgsym package; then the package unpacked into a folder of its own and its
# programs and manual pages tried from there.
source "$(dirname "$0")/lib.sh"
not() { ! "$@"; }
SOURCE=$(cd "$HERE/../.." && pwd)
OUT=$WORK/package
VERSION=$(sed -n 's/^project(Lumalister VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
DEB=$OUT/lumalister_${VERSION}-1_amd64.deb
DBGSYM=$OUT/lumalister-dbgsym_${VERSION}-1_amd64.deb

CPPFLAGS=-DLUMA_CPPFLAGS_MARKER CXXFLAGS=-DLUMA_CXXFLAGS_MARKER \
    LDFLAGS=-Wl,--defsym=luma_ldflags_marker=0 \
    "$SOURCE/tools/package.sh" "$OUT" "${JOBS:-$(nproc)}" >"$WORK/package.log" 2>&1
check "tools/package.sh" [ $? = 0 ]
check "it gives lumalister_${VERSION}-1_amd64.deb" [ -f "$DEB" ]
check "and its -dbgsym package" [ -f "$DBGSYM" ]
[ -f "$DEB" ] || { tail -30 "$WORK/package.log"; finish; }
check "the Debian version is the project's" \
    [ "$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Version)" = "${VERSION}-1" ]

# The distribution's flags and the environment's reach every compile and link.
BUILT=$OUT/src/debian/build
every_compile() { # every_compile FLAG...: each compile command carries each FLAG
    python3 - "$BUILT/compile_commands.json" "$@" <<'PY'
import json, sys
commands = [entry["command"].split() for entry in json.load(open(sys.argv[1]))]
missing = [flag for flag in sys.argv[2:] if not commands or any(flag not in c for c in commands)]
print("missing:", missing) if missing else None
sys.exit(1 if missing else 0)
PY
}
check "every compile: dpkg-buildflags and the environment's" every_compile \
    -D_FORTIFY_SOURCE=2 -Wdate-time -fstack-protector-strong -DLUMA_CPPFLAGS_MARKER \
    -DLUMA_CXXFLAGS_MARKER
links=$(cd "$BUILT" && for program in lumalst lumaset; do
    ninja -t commands "$program" | grep -e " -o bin/$program "
done)
check "both programs linked" [ "$(grep -c . <<<"$links")" = 2 ]
check "every link: relro, bindnow and the environment's LDFLAGS" \
    not grep -v -e '-Wl,-z,relro.*-Wl,-z,now.*-Wl,--defsym=luma_ldflags_marker=0' <<<"$links"

lintian -EvIL +pedantic --fail-on error,warning "$OUT"/*.changes >"$WORK/lintian.log" 2>&1
check "lintian -EvIL +pedantic: no error and no warning" [ $? = 0 ]
grep -E "^[EW]:" "$WORK/lintian.log"

listing() { dpkg-deb -c "$1" | awk '{ path = $6; sub(/^\.\//, "", path); if (path != "") print $1, path }' | LC_ALL=C sort; }
listing "$DEB" >"$WORK/files"
grep -v '^#' "$HERE/package_files.txt" | LC_ALL=C sort >"$WORK/expected"
check "the package's files are package_files.txt's" cmp -s "$WORK/expected" "$WORK/files"
diff "$WORK/expected" "$WORK/files"

ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"
check "man lumalst opens" grep -q "^LUMALST(1) .* LUMALST(1)$" \
    <<<"$(MANPATH="$ROOT/usr/share/man" MANPAGER=cat MANWIDTH=80 man lumalst 2>&1)"
check "man lumaset opens" grep -q "^LUMASET(1) .* LUMASET(1)$" \
    <<<"$(MANPATH="$ROOT/usr/share/man" MANPAGER=cat MANWIDTH=80 man lumaset 2>&1)"
check "lumalst --version" [ "$("$ROOT/usr/bin/lumalst" --version)" = "lumalst $VERSION" ]
check "lumaset --version" [ "$("$ROOT/usr/bin/lumaset" --version)" = "lumaset $VERSION" ]
check "lumaset --show on the packaged lister prints the shipped settings" \
    [ "$("$ROOT/usr/bin/lumaset" --show "$ROOT/usr/bin/lumalst")" = "$("$BIN/lumaset" --show "$BIN/lumalst")" ]
check "the programs are stripped" not grep -q "not stripped" <<<"$(file -L "$ROOT"/usr/bin/lumals[et])"
for picture in $(grep -o 'doc/images/[^)]*\.png' "$ROOT/usr/share/doc/lumalister/README.md"); do
    check "the README's $picture is in the package" [ -s "$ROOT/usr/share/doc/lumalister/$picture" ]
done
check "changelog.Debian names the changelog the package has" \
    grep -q "/usr/share/doc/lumalister/changelog.gz" \
    <<<"$(zcat "$ROOT/usr/share/doc/lumalister/changelog.Debian.gz")"

# The system settings file: a configuration file of the package, comments
# only, so that the system's settings survive upgrades.
check "the system settings file is a conffile" \
    [ "$(dpkg-deb -I "$DEB" conffiles)" = "/etc/lumalister/lumalst.conf" ]
check "the system settings file holds only comments" bash -c \
    "[ -s '$ROOT/etc/lumalister/lumalst.conf' ] && ! grep -qv '^#' '$ROOT/etc/lumalister/lumalst.conf'"
sed -n 's/^#\([a-zA-Z0-9.]*=\)/\1/p' "$ROOT/etc/lumalister/lumalst.conf" >"$WORK/example.conf"
LUMALST_SYSTEM_CONF="$WORK/example.conf" "$ROOT/usr/bin/lumalst" --version >/dev/null 2>"$WORK/example.err"
check "its example line is one setting the lister takes" \
    bash -c "[ \"\$(wc -l <'$WORK/example.conf')\" = 1 ] && [ ! -s '$WORK/example.err' ]"
# Installed into a root of its own (the package has no maintainer scripts):
# listing with settings files of one's own changes none of the package's
# files; after root edits the system file, dpkg -V names that file alone.
check "no maintainer scripts" not grep -qE "(pre|post)(inst|rm)" <<<"$(dpkg-deb -I "$DEB")"
DPKG_ROOT=$WORK/dpkg-root
mkdir -p "$DPKG_ROOT/var/lib/dpkg/info" "$DPKG_ROOT/var/lib/dpkg/updates"
: >"$DPKG_ROOT/var/lib/dpkg/status"
dpkg --root="$DPKG_ROOT" --force-depends --force-not-root -i "$DEB" >"$WORK/dpkg.log" 2>&1
check "dpkg --root installs it" [ $? = 0 ]
mkdir -p "$WORK/user/lumalister"
echo "directoriesFirst=on" >"$WORK/user/lumalister/lumalst.conf"
(cd "$WORK" && XDG_CONFIG_HOME="$WORK/user" LUMALST_SYSTEM_CONF="$DPKG_ROOT/etc/lumalister/lumalst.conf" \
    "$DPKG_ROOT/usr/bin/lumalst" >/dev/null 2>"$WORK/run.err"; echo $? >"$WORK/run.code")
check "the installed lister runs with both files, quietly" \
    bash -c "[ \"\$(cat '$WORK/run.code')\" = 0 ] && [ ! -s '$WORK/run.err' ]"
verified() { # verified EXPECTED: dpkg -V succeeds and lists EXPECTED (may be empty)
    local listed
    listed=$(dpkg --root="$DPKG_ROOT" -V lumalister 2>"$WORK/verify.err") && [ "$listed" = "$1" ]
}
check "dpkg -V: nothing changed" verified ""
echo "directoriesFirst=on" >>"$DPKG_ROOT/etc/lumalister/lumalst.conf"
check "dpkg -V after the system file is edited: that conffile alone" \
    verified "??5?????? c /etc/lumalister/lumalst.conf"

# The debug symbols of each program, under its build ID.
dpkg-deb -c "$DBGSYM" >"$WORK/dbgsym"
for program in lumalst lumaset; do
    id=$(readelf -n "$ROOT/usr/bin/$program" | sed -n 's/.*Build ID: *//p')
    check "$program has a build ID" [ -n "$id" ]
    check "its debug symbols are in the -dbgsym package" \
        grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug$" "$WORK/dbgsym"
done
finish

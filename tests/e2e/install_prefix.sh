#!/usr/bin/env bash
# cmake --install --strip into a prefix of one's own, as `make install
# PREFIX=~/.local` does: every file where the tools that use it look, the
# programs stripped, and the installed lister still carrying its settings.
# Then `make uninstall`'s tools/uninstall.sh: the prefix as it was before.
source "$(dirname "$0")/lib.sh"
PREFIX=$WORK/prefix
# The user's own files in the prefix, one in a folder the install uses too.
mkdir -p "$PREFIX/bin" "$PREFIX/share/empty"
echo mine >"$PREFIX/bin/mytool"
(cd "$PREFIX" && find . | sort) >"$WORK/before"
cmake --install "$BIN/.." --prefix "$PREFIX" --strip >"$WORK/install.log" 2>&1
check "cmake --install --strip" [ $? = 0 ]

for file in bin/lumalst bin/lumaset share/man/man1/lumalst.1.gz share/man/man1/lumaset.1.gz \
    share/doc/lumalister/README.md share/doc/lumalister/LICENSE \
    share/doc/lumalister/changelog.gz share/bash-completion/completions/lumalst \
    share/bash-completion/completions/lumaset share/zsh/site-functions/_lumalst \
    share/zsh/site-functions/_lumaset share/doc/lumalister/doc/images/lister-4-columns.png; do
    check "installs $file" [ -s "$PREFIX/$file" ]
done
not() { ! "$@"; }
check "the programs are stripped" not grep -q "not stripped" <<<"$(file -L "$PREFIX"/bin/*)"
check "the manual pages decompress" gzip -t "$PREFIX"/share/man/man1/*.gz
check "man finds the page under the prefix" grep -q "^LUMALST(1)" \
    <<<"$(MANPATH="$PREFIX/share/man" MANPAGER=cat MANWIDTH=80 man lumalst 2>&1)"
check "the stripped lister runs" [ "$("$PREFIX/bin/lumalst" --version)" = "lumalst 3.00" ]
check "and carries the shipped settings" \
    [ "$("$PREFIX/bin/lumaset" --show "$PREFIX/bin/lumalst")" = "$("$BIN/lumaset" --show "$BIN/lumalst")" ]
check "lumaset finds the lister on PATH" \
    grep -q "^extension.1=EXE:0x0A$" <<<"$(cd "$WORK" && PATH="$PREFIX/bin:$PATH" lumaset --show lumalst)"
# Every picture the installed README shows is installed beside it.
for picture in $(grep -o 'doc/images/[^)]*\.png' "$PREFIX/share/doc/lumalister/README.md"); do
    check "the README's $picture is installed" [ -s "$PREFIX/share/doc/lumalister/$picture" ]
done

# The system settings file goes to /etc only with the prefix /usr, as a
# package's install; another prefix's lister never reads an etc/ of its own.
check "no settings file under another prefix" [ -z "$(find "$PREFIX" "$WORK" -name lumalst.conf)" ]
STAGE=$WORK/stage
DESTDIR=$STAGE cmake --install "$BIN/.." --prefix /usr >>"$WORK/install.log" 2>&1
check "the prefix /usr: the system settings file, comments only" \
    bash -c "[ -s '$STAGE/etc/lumalister/lumalst.conf' ] && ! grep -qv '^#' '$STAGE/etc/lumalister/lumalst.conf'"
echo "showTotals=on" >"$STAGE/etc/lumalister/lumalst.conf"
DESTDIR=$STAGE cmake --install "$BIN/.." --prefix /usr >>"$WORK/install.log" 2>&1
check "installing again keeps the administrator's file" \
    [ "$(cat "$STAGE/etc/lumalister/lumalst.conf")" = "showTotals=on" ]
rm -rf "$STAGE"

"$HERE/../../tools/uninstall.sh" "$BIN/.." "$PREFIX" >"$WORK/uninstall.log" 2>&1
check "uninstall.sh" [ $? = 0 ]
(cd "$PREFIX" && find . | sort) >"$WORK/after"
check "uninstalled: the prefix as before, the user's files kept" cmp -s "$WORK/before" "$WORK/after"
diff "$WORK/before" "$WORK/after"
"$HERE/../../tools/uninstall.sh" "$BIN/.." "$PREFIX" >"$WORK/again.log" 2>&1
check "uninstalling again: exit 0" [ $? = 0 ]
check "uninstalling again removes nothing" [ ! -s "$WORK/again.log" ]
finish

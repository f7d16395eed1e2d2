#!/bin/sh
# SPDX-License-Identifier: MIT
# uninstall.sh BUILD PREFIX: removes from PREFIX every file that
# `cmake --install BUILD --prefix PREFIX` (make install) puts there, then each
# folder of those paths that is left empty, PREFIX itself kept. What the
# install puts there is read off an install of BUILD into a scratch folder, so
# nothing else under PREFIX is touched.
set -eu
build=${1:?usage: uninstall.sh BUILD PREFIX}
prefix=${2:?usage: uninstall.sh BUILD PREFIX}
case $prefix in /*) ;; *) echo "uninstall.sh: PREFIX must be an absolute path" >&2; exit 2 ;; esac
prefix=${prefix%/}
stage=$(mktemp -d "${TMPDIR:-/tmp}/luma-uninstall.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "${prefix:-/}" >/dev/null
cd "$stage${prefix}"
find . ! -type d | sed 's|^\./||' | sort | while IFS= read -r file; do
    if [ -e "$prefix/$file" ] || [ -L "$prefix/$file" ]; then
        rm -f "$prefix/$file" && echo "removed $prefix/$file"
    fi
done
# Deepest first, so that a folder emptied by its subfolders goes too.
find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while IFS= read -r folder; do
    if [ -d "$prefix/$folder" ] && rmdir "$prefix/$folder" 2>/dev/null; then
        echo "removed $prefix/$folder/"
    fi
done

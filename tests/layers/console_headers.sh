#!/bin/sh
# What the setup program's side takes from console/: the toolkit (ui/) only
# the headers listed here (cells and attributes, code page 437, the colour
# sequences, the key decoder, the terminal guard), and setup/ none at all.
# Names every include that goes beyond them, in the tree SOURCE and in each
# further FILE given as one of ui/'s.
#   tests/layers/console_headers.sh SOURCE [FILE...]
set -eu
source=$1
shift
allowed='cell.h cp437.h sgr.h key_decoder.h terminal_guard.h'
status=0
for file in $(find "$source/ui" -name '*.h' -o -name '*.cpp' | sort) "$@"; do
    for header in $(sed -n 's|^#include "console/\([^"]*\)".*|\1|p' "$file"); do
        case " $allowed " in
        *" $header "*) ;;
        *)
            echo "${file#"$source"/}: includes console/$header, which ui/ does not take"
            status=1
            ;;
        esac
    done
done
for file in $(find "$source/setup" -name '*.h' -o -name '*.cpp' | sort); do
    if grep -q '^#include "console/' "$file"; then
        echo "${file#"$source"/}: includes console/ (setup/ reaches it only through ui/)"
        status=1
    fi
done
exit $status

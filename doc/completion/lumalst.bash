# SPDX-License-Identifier: MIT
# bash completion for lumalst: its switches, and files and directories.
_lumalst() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local switches="/C /D /H /I /P /R /N /F /E /S /T /2 /3 /4 /6 /? --help --version"
    COMPREPLY=()
    case $cur in
    /*) COMPREPLY=($(compgen -W "$switches" -- "${cur^^}")) ;;
    -*) COMPREPLY=($(compgen -W "--help --version" -- "$cur")) ;;
    esac
    # A word that begins with "/" may also be a host path.
    COMPREPLY+=($(compgen -f -- "$cur"))
}
complete -o filenames -F _lumalst lumalst

#!/usr/bin/env zsh
# The zsh completion of kalvetra-cli, its function called as zsh's completion calls it, with
# compadd and _files standing in: the words it offers.
#   zsh_completion_test.zsh COMPLETION_FILE KALVETRA_CLI
setopt err_return no_unset pipe_fail
completion=$1
path=(${2:h:a} $path)
scratch=$(mktemp -d)
trap 'rm -rf $scratch' EXIT
export XDG_CONFIG_HOME=$scratch/config
mkdir $scratch/by-id
ln -s /nonexistent/ttyUSB7 $scratch/by-id/usb-Test_Adapter_42-if00-port0
export KALVETRA_BY_ID_DIR=$scratch/by-id
unsetopt err_return

typeset -a offered
compadd() { [[ $1 == -- ]] && shift; offered+=("$@") }
_files() { offered+=(FILES) }
complete_line() { source $completion }

integer failed=0
# check "LINE" WORD...: completing the line (the last word as typed so far) offers each WORD;
# prefixed by "!", none of them.
check() {
    local line=$1
    shift
    local -a words=(${(z)line})
    [[ $line == *' ' ]] && words+=('')
    local CURRENT=$#words PREFIX=$words[-1]
    offered=()
    complete_line
    local want
    for want in "$@"; do
        if [[ $want == '!'* ]]; then
            (( ${offered[(Ie)${want#!}]} )) || continue
            print -r -- "'$line' offers ${want#!}: $offered"
        else
            (( ${offered[(Ie)$want]} )) && continue
            print -r -- "'$line' does not offer $want: $offered"
        fi
        failed=1
    done
}

check 'kalvetra-cli ' ports probe scan ident read write eeprom monitor backup restore diff journal mqtt '!--port'
check 'kalvetra-cli --' --port --baud --da --simulator --help --version
check 'kalvetra-cli --port ' $scratch/by-id/usb-Test_Adapter_42-if00-port0 COM1 COM8 '!'
check 'kalvetra-cli --port /dev/ttyUSB0 --da 5 mon' monitor
check 'kalvetra-cli monitor --' --interval --count --json --help '!--broker' '!--quick'
check 'kalvetra-cli --da 3 scan --' --quick --json '!--interval'
check 'kalvetra-cli mqtt --' --broker --prefix --allow-write --remove-discovery '!--count'
check 'kalvetra-cli read ' 0 16 19 '!20'
check 'kalvetra-cli write 0 ' '!0'
check 'kalvetra-cli restore --' --force --journal '!--json'
check 'kalvetra-cli restore ' FILES
check 'kalvetra-cli --baud ' 9600 19200
check 'kalvetra-cli --da ' '!0' '!monitor'
exit $failed

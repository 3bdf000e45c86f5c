#!/usr/bin/env bash
# The bash completion of kalvetra-cli, as bash asks it at each TAB: the words it offers.
#   completion_test.sh COMPLETION_FILE KALVETRA_CLI
set -uo pipefail
completion=$1
tool_dir=$(cd "$(dirname "$2")" && pwd)
export PATH="$tool_dir:$PATH"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config"
# A USB adapter of the test's making, as ports lists it.
mkdir "$scratch/by-id"
ln -s /nonexistent/ttyUSB7 "$scratch/by-id/usb-Test_Adapter_42-if00-port0"
export KALVETRA_BY_ID_DIR="$scratch/by-id"
touch "$scratch/zaloha.txt"
# shellcheck source=/dev/null
source "$completion"

failed=0
# offers "LINE" WORD...: completing the line (the last word as typed so far) offers each WORD.
# Prefixed by "!": offers none of them.
check() {
    local line=$1
    shift
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kalvetra_cli
    local offered=" ${COMPREPLY[*]} "
    for want in "$@"; do
        if [[ $want == '!'* ]]; then
            [[ $offered != *" ${want#!} "* ]] && continue
            echo "'$line' offers ${want#!}: $offered"
        else
            [[ $offered == *" $want "* ]] && continue
            echo "'$line' does not offer $want: $offered"
        fi
        failed=1
    done
}

check 'kalvetra-cli ' ports probe scan ident read write eeprom monitor backup restore diff journal mqtt '!--port'
check 'kalvetra-cli mo' monitor '!mqtt'
check 'kalvetra-cli --' --port --baud --da --simulator --help --version
check 'kalvetra-cli --port ' "$scratch/by-id/usb-Test_Adapter_42-if00-port0" COM1 COM8
check 'kalvetra-cli --port /dev/ttyUSB0 --da 5 mon' monitor
check 'kalvetra-cli monitor --' --interval --count --json --help '!--broker' '!--quick'
check 'kalvetra-cli --da 3 scan --' --quick --json '!--interval'
check 'kalvetra-cli mqtt --' --broker --prefix --allow-write --remove-discovery '!--count'
check 'kalvetra-cli read ' 0 16 19 '!20'
check 'kalvetra-cli read 0 1' 1 16 19
check 'kalvetra-cli write 0 ' '!0'
check 'kalvetra-cli restore --' --force --journal '!--json'
check "kalvetra-cli restore $scratch/zal" "$scratch/zaloha.txt"
check 'kalvetra-cli --baud ' 9600 19200
check 'kalvetra-cli --da ' '!0' '!monitor'
exit $failed

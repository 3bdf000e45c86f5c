#!/usr/bin/env bash
# Makes a program's manual page from its --help and --version with help2man:
#   manpage.sh PROGRAM "WHAT IT IS" OUT.1.gz [INCLUDE]
# For kalvetra-cli, each command's own help (kalvetra-cli COMMAND --help) becomes a part of the
# page's COMMANDS section. INCLUDE: further sections in help2man's include form.
set -euo pipefail
program=$1 name=$2 out=$3 include=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines as roff takes them: backslashes escaped, no line read as a request.
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

: >"$work/include"
[ -n "$include" ] && cat "$include" >>"$work/include"
base=$(basename "$program")
if [ "$base" = kalvetra-cli ]; then
    {
        echo '[COMMANDS]'
        for command in $("$program" --help | sed -n '/^Commands/,/^$/p' | awk 'NR > 1 && NF { print $1 }'); do
            echo ".SS $command"
            echo '.nf'
            "$program" "$command" --help | roff
            echo '.fi'
        done
    } >>"$work/include"
fi

included=()
[ -s "$work/include" ] && included=(--include="$work/include")
help2man --no-info --section=1 --name="$name" "${included[@]}" --output="$work/$base.1" "$program"
gzip -9n <"$work/$base.1" >"$out"

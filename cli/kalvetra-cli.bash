# bash completion for kalvetra-cli: its commands, each command's options (as its --help lists
# them), the serial ports the system has (from `kalvetra-cli ports`), tables 0 to 19 and files.

# The options that take a value: the word after them is that value, not a command.
_kalvetra_cli_valued='--port --baud --da --sa --journal --since --field --interval --count --broker
    --prefix --discovery-prefix --client-id --username --password-file --tls-ca --tls-cert --tls-key'

_kalvetra_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local tool=${COMP_WORDS[0]} command= arguments=0 i
    COMPREPLY=()

    case $prev in
        --port)
            COMPREPLY=($(compgen -W "$("$tool" ports 2>/dev/null | awk '{ print $1 }') COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8" -- "$cur"))
            return ;;
        --baud)
            COMPREPLY=($(compgen -W '1200 2400 4800 9600 19200 38400 57600 115200' -- "$cur"))
            return ;;
        --journal | --password-file | --tls-ca | --tls-cert | --tls-key)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
    esac
    [[ " $_kalvetra_cli_valued " == *[[:space:]]"$prev"[[:space:]]* ]] && return

    for ((i = 1; i < COMP_CWORD; i++)); do
        local word=${COMP_WORDS[i]}
        if [[ " $_kalvetra_cli_valued " == *[[:space:]]"$word"[[:space:]]* ]]; then
            ((i++))
        elif [[ $word != -* ]]; then
            if [[ -z $command ]]; then command=$word; else ((arguments++)); fi
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$("$tool" --help 2>/dev/null | sed -n 's/^  \(-., \)\{0,1\}\(--[a-z-]*\).*/\2/p')" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$("$tool" --help 2>/dev/null | sed -n '/^Commands/,/^$/p' | awk 'NR > 1 && NF { print $1 }')" -- "$cur"))
        fi
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$("$tool" "$command" --help 2>/dev/null | sed -n 's/^  \(--[a-z-]*\).*/\1/p') --help" -- "$cur"))
        return
    fi
    case $command in
        read) COMPREPLY=($(compgen -W "$(echo {0..19})" -- "$cur")) ;;
        write) ((arguments == 0)) && COMPREPLY=($(compgen -W "$(echo {0..19})" -- "$cur")) ;;
        backup | restore | diff) ((arguments == 0)) && COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}
complete -F _kalvetra_cli kalvetra-cli

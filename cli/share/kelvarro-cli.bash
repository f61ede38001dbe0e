# bash completion for kelvarro-cli
#
# Commands, options and formats come from the program's own --help, network
# ids from `list --format tsv` over the input the command line names, so
# that the completion says what the installed program takes.

# The names one section of --help lists ("Formats (names in any case):"):
# the first word of each line indented by two blanks (without the comma
# before an alias), up to the next empty line.
_kelvarro_cli_help_section()
{
    "$1" --help 2>/dev/null | awk -v section="$2" '
        index($0, section) == 1 && substr($0, length(section) + 1, 1) ~ /[:( ]/ { inside = 1; next }
        inside && /^$/ { inside = 0 }
        inside && /^  [^ -]/ { name = $1; sub(/,$/, "", name); print name }'
}

_kelvarro_cli()
{
    local cur prev words cword
    _init_completion || return

    local program=${words[0]}
    local formats commands
    formats=$(_kelvarro_cli_help_section "$program" Formats)
    commands=$(_kelvarro_cli_help_section "$program" Commands)

    case $prev in
    -O | --output-format | --format)
        if [[ $prev == --format ]] && [[ " ${words[*]} " == *" list "* ]]; then
            COMPREPLY=($(compgen -W "table tsv" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$formats" -- "$cur"))
        fi
        return
        ;;
    -o | --output | --reg)
        _filedir
        return
        ;;
    -d | --output-dir)
        _filedir -d
        return
        ;;
    --network)
        # The scan's networks, read from the input given on the line.
        local i input=()
        for ((i = 1; i < cword; i++)); do
            case ${words[i]} in
            --reg | --registry | --view | --codepage)
                input+=("${words[i]}")
                [[ ${words[i]} != --registry ]] && input+=("${words[i + 1]}")
                ;;
            esac
        done
        local all=""
        "$program" --help 2>/dev/null | grep -e '--network' | grep -qw all && all=all
        COMPREPLY=($(compgen -W "$("$program" "${input[@]}" list --format tsv 2>/dev/null | cut -f1) $all" -- "$cur"))
        return
        ;;
    --date | --version-text | --country | --codepage | --view)
        return
        ;;
    esac

    # The first word that is no option and no option's value: the command;
    # after `export` the next such word is the format.
    local i command="" format=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        -o | --output | -O | --output-format | --reg | --network | --date | --version-text | --format | -d | \
            --output-dir | --country | --codepage | --view | --merge)
            ((i++))
            ;;
        -*) ;;
        *)
            if [[ -z $command ]]; then
                command=${words[i]}
            elif [[ $command == export && -z $format ]]; then
                format=${words[i]}
            fi
            ;;
        esac
    done

    if [[ $cur == -* ]]; then
        # Options as --help lists them: at the start of its option lines, and
        # in brackets in its usage lines.
        COMPREPLY=($(compgen -W "$("$program" --help 2>/dev/null | awk '
            /^  -/ { for (i = 1; i <= NF && $i ~ /^-/; i++) { word = $i; sub(/,$/, "", word); print word } }
            /kelvarro-cli / { while (match($0, /\[--?[A-Za-z][A-Za-z-]*/)) {
                print substr($0, RSTART + 1, RLENGTH - 1); $0 = substr($0, RSTART + RLENGTH) } }' |
            sort -u)" -- "$cur"))
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    elif [[ $command == export && -z $format ]]; then
        COMPREPLY=($(compgen -W "$formats" -- "$cur"))
    fi
} &&
    complete -F _kelvarro_cli kelvarro-cli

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

# The options that take a value: on --help's option lines, every option of a
# line whose names are followed by a value ("--reg FILE", "-O, --output-format
# FORMAT"); and list's --format, which its usage line gives.
_kelvarro_cli_value_options()
{
    "$1" --help 2>/dev/null | awk '
        /^  -/ {
            line = $0; sub(/^  /, "", line)
            at = index(line, "  "); if (at) line = substr(line, 1, at - 1)
            n = split(line, word, " "); value = 0
            for (i = 1; i <= n; i++) if (word[i] !~ /^-/) value = 1
            for (i = 1; value && i <= n; i++) if (word[i] ~ /^-/) { name = word[i]; sub(/,$/, "", name); print name }
        }
        /kelvarro-cli .*\[--format / { print "--format" }' | sort -u
}

_kelvarro_cli()
{
    local cur prev words cword
    _init_completion || return

    local program=${words[0]}
    local formats commands valueOptions
    formats=$(_kelvarro_cli_help_section "$program" Formats)
    commands=$(_kelvarro_cli_help_section "$program" Commands)
    valueOptions=" $(_kelvarro_cli_value_options "$program" | xargs) "

    case $prev in
    -O | --output-format | --format)
        if [[ $prev == --format ]] && [[ " ${words[*]} " == *" list "* ]]; then
            COMPREPLY=($(compgen -W "table tsv" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$formats" -- "$cur"))
        fi
        return
        ;;
    -I | --input-format)
        # The formats read: every format's name, and viewer for the Viewer's export.
        COMPREPLY=($(compgen -W "$formats viewer" -- "$cur"))
        return
        ;;
    -o | --output | -i | --input | --reg | --dvbv5 | --channels | --merge)
        _filedir
        return
        ;;
    -d | --output-dir)
        _filedir -d
        return
        ;;
    --network)
        # The scan's networks, ids and names, read from the input the line
        # gives (its options with their values) by `list --format tsv`.
        local i input=() value
        for ((i = 1; i < cword; i++)); do
            case ${words[i]} in
            -i | --input | -I | --input-format | --reg | --dvbv5 | --channels | --view | --codepage | --network-name | \
                --network-id)
                value=${words[i + 1]}
                [[ $value == "~/"* ]] && value=$HOME/${value#"~/"}
                input+=("${words[i]}" "$value")
                ((i++))
                ;;
            --registry) input+=(--registry) ;;
            esac
        done
        local all=""
        "$program" --help 2>/dev/null | grep -e '--network' | grep -qw all && all=all
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$("$program" "${input[@]}" list --format tsv 2>/dev/null |
            awk -F '\t' '{ print $1; if ($2 != "") print $2 }')
$all" -- "$cur"))
        # A name of several words is one word of the line.
        local k
        for k in "${!COMPREPLY[@]}"; do
            COMPREPLY[k]=$(printf '%q' "${COMPREPLY[k]}")
        done
        return
        ;;
    esac
    if [[ $valueOptions == *" $prev "* ]]; then
        return # a value of its own: a date, a name, a number
    fi

    # The first word that is no option and no option's value: the command;
    # after `export` the next such word is the format.
    local i command="" format=""
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
            [[ $valueOptions == *" ${words[i]} "* ]] && ((i++))
            continue
        fi
        if [[ -z $command ]]; then
            command=${words[i]}
        elif [[ $command == export && -z $format ]]; then
            format=${words[i]}
        fi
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

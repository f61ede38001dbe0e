#!/usr/bin/env bash
# cli/tests/share_test.sh BUILD_DIR SOURCE_DIR
# kelvarro-cli's manual page, bash completion and install rules as a user
# meets them: `cmake --install` into a staging folder, the page read by man,
# the completion loaded by bash-completion from its folder by the command's
# name and asked what follows `export`, `--network` and `-`.
set -uo pipefail
build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
passed=0
failed=0
check() { # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failed=$((failed + 1)); fi
}

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null || { echo "FAILED: cmake --install"; exit 1; }
program=$stage/usr/bin/kelvarro-cli
page=$stage/usr/share/man/man1/kelvarro-cli.1
completion=$stage/usr/share/bash-completion/completions/kelvarro-cli
check "the program installed" test -x "$program"
check "the manual page installed" test -f "$page"
check "the completion installed" test -f "$completion"

# The page: no complaint from man or groff, the program's version, every
# format of --help.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$stage/page.txt")
check "man reads the page without warnings: $warnings" test -z "$warnings"
version=$("$program" --version | head -n 1)
check "--version answers" test -n "$version"
check "the page names the version ($version)" grep -qF "${version##* }" "$page"
formats=$("$program" --help | awk '/^Formats[:( ]/ { f = 1; next } f && /^$/ { f = 0 }
  f && /^  [^ -]/ { name = $1; sub(/,$/, "", name); print name }')
check "--help lists formats" test "$(wc -w <<<"$formats")" -ge 7
for format in $formats; do
  check "the page lists the format $format" grep -qw -e "$format" "$stage/page.txt"
done

# The completion as bash loads it: by name, from the folder beside the program.
complete_words() { # complete_words WORD...: what TAB offers after them
  PATH=$stage/usr/bin:$PATH BASH_COMPLETION_USER_DIR=$stage/usr/share/bash-completion bash -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion kelvarro-cli || exit 1
    COMP_WORDS=(kelvarro-cli "$@"); COMP_CWORD=$#; COMP_LINE="kelvarro-cli $*"; COMP_POINT=${#COMP_LINE}
    _kelvarro_cli kelvarro-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$@"
}
sample=$source/demo/sample-scan.reg
check "the commands" test "$(complete_words "" | sort | xargs)" = "export list"
offered=$(complete_words export "")
check "export offers every format of --help" test "$(sort <<<"$offered" | xargs)" = "$(sort <<<"$formats" | xargs)"
for format in $offered; do
  check "the offered format $format is taken" "$program" --reg "$sample" export "$format" --network 1001 \
    -o "$stage/out.$format"
done
check "export d offers the dvbv5 formats" test "$(complete_words export dv | sort | xargs)" = "dvbv5 dvbv5-channels"
check "-O offers the formats" test "$(complete_words export -O "" | sort | xargs)" = "$(sort <<<"$formats" | xargs)"
networks=$(complete_words --reg "$sample" export dvbv5 --network "" | grep -E '^[0-9]+$' | sort | xargs)
check "--network offers the scan's network ids ($networks)" test "$networks" = "1001 1002"
# Every input gives the formats after export, its networks after --network
# (ids and names, a name of several words as one word).
kabel=/usr/share/dvb/dvb-c/de-Kabel_BW
for input in "--reg $sample" "--dvbv5 $kabel" "--channels $stage/kabel.initial" "--input $kabel" "-i $sample"; do
  "$program" --reg "$sample" export channels --network 1001 -o "$stage/kabel.initial"
  read -r -a line <<<"$input"
  check "${line[0]} FILE export offers every format" \
    test "$(complete_words "${line[@]}" export "" | sort | xargs)" = "$(sort <<<"$formats" | xargs)"
done
# (As offered: escaped for the line, as bash's printf %q escapes.)
networks=$(complete_words --reg "$sample" export dvbv5 --network "" | sort | paste -sd ' ')
check "--network offers the ids and names of --reg's scan ($networks)" \
  test "$networks" = "$(printf '%q\n' 1001 1002 'Câble Rivière' 'Kabelnetz Süd' all | sort | paste -sd ' ')"
networks=$(complete_words --dvbv5 "$kabel" export tpl --network "" | sort | paste -sd ' ')
check "--network offers the network of --dvbv5's file ($networks)" test "$networks" = "0 Kabel\ BW all"
networks=$(complete_words -i "$kabel" -I dvbv5 export tpl --network "" | sort | paste -sd ' ')
check "--network offers the network of --input's file ($networks)" test "$networks" = "0 Kabel\ BW all"
check "-I offers the formats and viewer" \
  test "$(complete_words --input "$kabel" -I "" | sort | xargs)" = "$( (cat <<<"$formats"; echo viewer) | sort | xargs)"
networks=$(complete_words --channels "$stage/kabel.initial" --network-id 7 export tpl --network "" | sort | paste -sd ' ')
check "--network offers the network of --channels's file as --network-id makes it ($networks)" \
  test "$networks" = "7 all kabel"
check "--date offers nothing" test -z "$(complete_words export tpl --date "")"
check "--network-name's value is no command" \
  test "$(complete_words --dvbv5 "$kabel" --network-name list export "" | sort | xargs)" = "$(sort <<<"$formats" | xargs)"

# Files after every option that takes one, folders after --output-dir.
mkdir -p "$stage/files/folder"
touch "$stage/files/scan-one.reg"
for option in -i --input --reg --dvbv5 --channels --merge -o --output; do
  offered=$(cd "$stage/files" && complete_words export kaffeine "$option" s | xargs)
  check "$option offers the file ($offered)" test "$offered" = "scan-one.reg"
done
offered=$(cd "$stage/files" && complete_words export dvbv5 -d "" | xargs)
check "--output-dir offers folders only ($offered)" test "$offered" = "folder"

options=$(complete_words export --)
for option in --reg --network --date; do
  check "-- offers $option" grep -qx -e "$option" <<<"$options"
done
check "-- offers options only: $(xargs <<<"$options")" bash -c '! grep -v -e "^--[a-z]" <<<"$1"' _ "$options"
check "- offers -o" grep -qx -e -o <<<"$(complete_words export -)"

echo "$passed passed, $failed failed"
[ $failed = 0 ]

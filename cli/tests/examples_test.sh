#!/usr/bin/env bash
# cli/tests/examples_test.sh BUILD_DIR SOURCE_DIR
# Every example of kelvarro-cli --help, of its manual page, of the README and
# of docs/cli.md run as written, in a folder where scan.reg is the demo's
# sample scan and in a home of its own:
# - kelvarro-cli and mkdir lines run and must exit 0 ("sudo" is dropped: the
#   test may run as root, and /usr/local/share/dvb is one of its own folders);
# - lines of programs that need a receiver (dvbv5-scan, w_scan, dvbv5-zap)
#   are checked on the files they would read: dvb-format-convert reads the
#   dvbv5 file, w_scan's file is there, dvbv5-zap's channel is in its file;
# - the output the README shows for `list` is what the line prints;
# - the page's EXAMPLES hold each example of --help on a line of its own, and
#   groff and man read the page without a warning.
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
program=$build/cli/kelvarro-cli
page=$build/cli/share/kelvarro-cli.1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failed=$((failed + 1)); fi
}

mkdir -p "$work/bin" "$work/home" "$work/run" "$work/usr-local-share-dvb"
ln -s "$program" "$work/bin/kelvarro-cli"
cp "$source/demo/sample-scan.reg" "$work/run/scan.reg"
export HOME=$work/home PATH=$work/bin:$PATH LC_ALL=C.UTF-8

# The commands of a text: lines after a prompt ("$ "; none for --help), the
# prompt taken off, a line ending in \ joined with the next.
commands() { # commands PROMPT < text
  awk -v prompt="$1" '
    joining { line = line " " $0; sub(/^ +/, "", $0) }
    !joining && index($0, prompt) == 1 { line = substr($0, length(prompt) + 1); joining = 1 }
    joining && /\\$/ { sub(/\\$/, "", line); next }
    joining { gsub(/  +/, " ", line); print line; joining = 0 }'
}

# One command as a user types it.
run_example() { # run_example WHERE COMMAND
  local where=$1 line=$2
  line=${line#sudo }
  line=${line//\/usr\/local\/share\/dvb/$work/usr-local-share-dvb}
  local words
  read -r -a words <<<"$line"
  case ${words[0]} in
  kelvarro-cli | mkdir | find)
    check "$where: $2 (exit 0)" bash -c "cd '$work/run' && $line >'$work/out' 2>'$work/err' || { cat '$work/err'; false; }"
    ;;
  dvbv5-scan)
    local file=${words[${#words[@]} - 1]}
    check "$where: $2 (dvb-format-convert reads ${file})" bash -c "cd '$work/run' && test -s $file &&
      dvb-format-convert -I DVBV5 -O DVBV5 $file '$work/converted' >/dev/null 2>&1"
    ;;
  w_scan)
    local file=${line##*-I }
    file=${file%% *}
    check "$where: $2 (its file is there)" bash -c "cd '$work/run' && test -s $file"
    ;;
  dvbv5-zap)
    # dvbv5-zap -c FILE "NAME": the channel is an entry of the file; a file
    # that dvbv5-scan would write (it needs a receiver) is stood in for by the
    # dvbv5 channel files of the run, whose names dvbv5-scan finds too.
    check "$where: $2 (the channel is an entry of its file)" bash -c "cd '$work/run' &&
      file=\$(sed -n 's/.*-c \\([^ ]*\\) .*/\\1/p' <<<\"\$1\") && name=\$(sed -n 's/.*\"\\(.*\\)\".*/\\1/p' <<<\"\$1\") &&
      if [ -e \"\$file\" ]; then grep -qxF \"[\$name]\" \"\$file\"; else grep -qxF \"[\$name]\" *.conf; fi" _ "$line"
    ;;
  *)
    echo "not run: $where: $2"
    ;;
  esac
}

# --help: a home where Kaffeine ran once (its folder is there).
mkdir -p "$HOME/.local/share/kaffeine"
help_examples=$("$program" --help | awk '/^Examples:$/ { f = 1; next } f && /^$/ { exit } f' | grep -v '^  #' |
  commands "  ")
check "--help has examples" test "$(wc -l <<<"$help_examples")" -ge 8
while IFS= read -r line; do run_example "--help" "$line"; done <<<"$help_examples"
# The lines of "Where Linux programs read the files" name files the examples wrote.
while IFS= read -r line; do run_example "--help" "$line"; done < <("$program" --help |
  sed -n 's/^  [a-zA-Z_-]* *[^:]*: \(dvbv5-scan .*\|w_scan .*\)$/\1/p')

# The page: one example a line, as --help has them.
examples=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | sed -n '/^EXAMPLES/,/^[A-Z]/p' |
  grep -v '^       #' | commands "       ")
check "the page's EXAMPLES are --help's, one a line" test "$examples" = "$help_examples"
check "groff reads the page without a warning" test -z "$(groff -ww -man -z "$page" 2>&1)"
if command -v mandoc >/dev/null; then
  check "mandoc finds nothing in the page" test -z "$(mandoc -T lint -W warning "$page" 2>&1)"
fi

# The README and docs/cli.md, in a fresh home (Kaffeine never ran: the README makes its folder).
rm -rf "$work/run"/* "$HOME/.local"
cp "$source/demo/sample-scan.reg" "$work/run/scan.reg"
for doc in README.md docs/cli.md; do
  while IFS= read -r line; do
    case $line in
    "apt-get install"* | "sudo apt-get install"*) echo "not run: $doc: $line (installs the package)" ;;
    *) run_example "$doc" "$line" ;;
    esac
  done < <(commands "    \$ " <"$source/$doc")
done

# The README's `list` shows what the line prints.
shown=$(awk '/^    \$ kelvarro-cli --reg scan.reg list$/ { f = 1; next } f && !/^    [ 0-9I]/ { exit }
  f { print substr($0, 5) }' "$source/README.md")
check "the README's list output is the program's" test "$shown" = "$(cd "$work/run" && kelvarro-cli --reg scan.reg list)"

echo "$passed passed, $failed failed"
[ $failed = 0 ]

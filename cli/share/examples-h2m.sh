#!/bin/sh
# cli/share/examples-h2m.sh PROGRAM OUTPUT
# The EXAMPLES section of the manual page, made from the "Examples:" lines of
# PROGRAM --help: help2man would fill them into paragraphs, running commands
# together; here they stay one a line (no fill), as written, with roff's
# minus sign for every '-' so that a command copied from the page runs.
set -eu
{
  echo '[=EXAMPLES]'
  echo '.nf'
  "$1" --help | awk '
    /^Examples:$/ { inside = 1; next }
    inside && /^$/ { exit }
    inside { sub(/^  /, ""); print }' |
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
  echo '.fi'
} >"$2"

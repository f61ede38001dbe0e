#!/usr/bin/env bash
# Writes the registry exports of this folder with Wine's own regedit: a small
# scan with a value of every kind regedit writes is imported with "reg import"
# and exported again with "regedit /E", once from the 64-bit view
# (SOFTWARE\anysee) and once from the 32-bit view (SOFTWARE\Wow6432Node\anysee,
# as regedit shows the 32-bit program's keys on 64-bit Windows).
#
#   regedit-v5.reg        "Windows Registry Editor Version 5.00", SOFTWARE\anysee
#   regedit-wow64.reg     the same scan below SOFTWARE\Wow6432Node\anysee
#   regedit-wrongkind.reg a channel whose FREQUENCY is 4 raw bytes (hex:)
#
# Wine's regedit writes no "REGEDIT4" files: regedit4.reg is regedit-v5.reg
# in that format (Windows-1252; the string kinds' hex data in the code page,
# as regedit writes them there), checked by importing it with Wine's reg and
# exporting it again, which must give regedit-v5.reg byte for byte.
#
# Usage: make-regedit-fixtures.sh <win64 build folder>   (its Wine prefix is used;
#        scripts/wine-prefix.sh makes it). Writes into this script's folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kelvarro_build_dir=$1
. "$here/../../../scripts/wine-env.sh"
bash "$here/../../../scripts/wine-prefix.sh" "$kelvarro_build_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tv='HKEY_LOCAL_MACHINE\SOFTWARE\anysee\anysee-T\CHANNEL_TV'
radio='HKEY_LOCAL_MACHINE\SOFTWARE\anysee\anysee-T\CHANNEL_RADIO'

# channel <parent key> <subkey> <service name as written in the file> <number>
#         <frequency> <symbol rate> <input> <scrambled> <network id> <network name>
channel() {
  printf '\n[%s\\%s]\n' "$1" "$2"
  printf '"SVC_NAME"="%s"\n' "$3"
  printf '"CHANNEL_NUMBER"=dword:%08x\n' "$4"
  printf '"FREQUENCY"=dword:%08x\n' "$5"
  printf '"DUMMY5"=dword:%08x\n' "$6"
  printf '"BANDWIDTH"=dword:%08x\n' 8000000
  printf '"INPUT"=dword:%08x\n' "$7"
  printf '"SCRAMBLED"=dword:%08x\n' "$8"
  printf '"NETWORK_ID"=dword:%08x\n' "$9"
  printf '"NETWORK_NAME"="%s"\n' "${10}"
  printf '"AIR_MODE"=dword:%08x\n' 3
}

every_kind() {
  printf '"EXTRA_NONE"=hex(0):01,02\n'
  printf '"EXTRA_EXPAND"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,5c,00,fc,00,00,00\n'
  printf '"EXTRA_BINARY"=hex:'
  for i in $(seq 0 59); do printf '%02x' $((i * 7 % 256)); [ "$i" -lt 59 ] && printf ','; done
  printf '\n'
  printf '"EXTRA_BIG_ENDIAN"=hex(5):00,00,01,02\n'
  printf '"EXTRA_LINK"=hex(6):41,00,42,00\n'
  printf '"EXTRA_MULTI"=hex(7):61,00,00,00,62,00,00,00,00,00\n'
  printf '"EXTRA_RESOURCE_LIST"=hex(8):01\n'
  printf '"EXTRA_RESOURCE_DESC"=hex(9):02\n'
  printf '"EXTRA_REQUIREMENTS"=hex(a):03\n'
  printf '"EXTRA_QWORD"=hex(b):01,02,03,04,05,06,07,08\n'
  printf '"EXTRA_QUOTES"="say \\"hi\\" C:\\\\dir\\\\"\n'
  printf '@="default text"\n'
}

scan() {
  printf 'Windows Registry Editor Version 5.00\n\n[%s]\n\n[%s]\n' "$tv" "$radio"
  channel "$tv" 000 'Erstes Programm' 1 362000000 6900000 4 0 1234 'Kabel Süd'
  every_kind
  channel "$tv" 001 'Zweites \"Programm\"' 2 362000000 6900000 4 1 1234 'Kabel Süd'
  channel "$tv" 002 'Wetter\\Kanal' 12 346000000 6875000 6 0 1234 'Kabel Süd'
  channel "$tv" 010 'Regio TV' 40 410000000 6900000 5 0 1235 'Regio'
  channel "$radio" 000 'Radio Eins' 90 362000000 6900000 4 0 1234 'Kabel Süd'
  channel "$radio" 001 'Klassik Radio' 101 370000000 6900000 4 0 1234 ''
}

wrong_kind() {
  printf 'Windows Registry Editor Version 5.00\n\n'
  channel "$tv" 000 'Erstes Programm' 1 362000000 6900000 4 0 1234 'Kabel Süd'
  printf '\n[%s\\001]\n"SVC_NAME"="Zweites"\n"CHANNEL_NUMBER"=dword:00000002\n"FREQUENCY"=hex:80,ae,93,15\n' "$tv"
}

# UTF-8 text on stdin -> UTF-16LE with BOM and CR LF in file $1.
write_utf16() {
  { printf '\xff\xfe'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } > "$1"
}

# export <file> <source .reg> <reg import option...> <key to export>
export_scan() {
  local out=$1 source=$2 key=$3
  shift 3
  "$KELVARRO_WINE" reg delete 'HKLM\SOFTWARE\anysee' /f >/dev/null 2>&1 || true
  "$KELVARRO_WINE" reg delete 'HKLM\SOFTWARE\anysee' /reg:32 /f >/dev/null 2>&1 || true
  "$KELVARRO_WINE" reg import "$("$KELVARRO_WINE" winepath -w "$source" 2>/dev/null)" "$@" >/dev/null
  rm -f "$WINEPREFIX/drive_c/export.reg"
  "$KELVARRO_WINE" regedit /E 'C:\export.reg' "$key"
  cp "$WINEPREFIX/drive_c/export.reg" "$out"
}

scan | write_utf16 "$work/scan.reg"
wrong_kind | write_utf16 "$work/wrongkind.reg"
export_scan "$here/regedit-v5.reg" "$work/scan.reg" 'HKEY_LOCAL_MACHINE\SOFTWARE\anysee'
export_scan "$here/regedit-wow64.reg" "$work/scan.reg" 'HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\anysee' /reg:32
export_scan "$here/regedit-wrongkind.reg" "$work/wrongkind.reg" 'HKEY_LOCAL_MACHINE\SOFTWARE\anysee'
iconv -f UTF-16 -t UTF-8 "$here/regedit-v5.reg" |
  sed -e '1s/.*/REGEDIT4\r/' \
      -e 's/^"EXTRA_EXPAND"=hex(2):.*/"EXTRA_EXPAND"=hex(2):25,50,41,54,48,25,5c,fc,00\r/' \
      -e 's/^"EXTRA_MULTI"=hex(7):.*/"EXTRA_MULTI"=hex(7):61,00,62,00,00\r/' |
  iconv -f UTF-8 -t CP1252 > "$here/regedit4.reg"
export_scan "$work/regedit4-again.reg" "$here/regedit4.reg" 'HKEY_LOCAL_MACHINE\SOFTWARE\anysee'
cmp "$work/regedit4-again.reg" "$here/regedit-v5.reg"
"$KELVARRO_WINE" reg delete 'HKLM\SOFTWARE\anysee' /f >/dev/null 2>&1 || true

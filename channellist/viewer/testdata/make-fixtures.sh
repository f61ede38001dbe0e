#!/usr/bin/env bash
# Writes the ready-made Viewer scans of this folder as registry files that
# "reg import" (and regedit) take: UTF-16LE with a byte order mark, CR LF line
# ends, "Windows Registry Editor Version 5.00". Each file first deletes
# HKLM\SOFTWARE\anysee, so one import replaces whatever scan was there.
# Import them into the 32-bit view: reg import <file> /reg:32. Under 64-bit
# Wine 8, reg.exe applies the deletion line to the 64-bit view even with
# /reg:32, so there delete the old scan first:
#   reg delete HKLM\SOFTWARE\anysee /reg:32 /f
#
#   cable-two-networks.reg  DVB-C scan, network 1234 "Kabel Net" (25 channels
#                           on 6 transponders) and 1235 "Regio" (3 channels on
#                           1 transponder), TV and radio
#   antenna.reg             DVB-T scan (air mode 0), network 8468 "Antenne Nord"
#
# Usage: make-fixtures.sh [output folder]   (default: this script's folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}

tv='HKEY_LOCAL_MACHINE\SOFTWARE\anysee\anysee-T\CHANNEL_TV'
radio='HKEY_LOCAL_MACHINE\SOFTWARE\anysee\anysee-T\CHANNEL_RADIO'

# channel <parent key> <subkey> <service name> <channel number> <frequency Hz>
#         <symbol rate> <bandwidth Hz> <input (modulation)> <scrambled>
#         <network id> <network name> <air mode> <service id>
channel() {
  printf '\n[%s\\%s]\n' "$1" "$2"
  printf '"SVC_NAME"="%s"\n' "$3"
  printf '"SERVICE_ID"=dword:%08x\n' "${13}"
  printf '"CHANNEL_NUMBER"=dword:%08x\n' "$4"
  printf '"FREQUENCY"=dword:%08x\n' "$5"
  printf '"DUMMY5"=dword:%08x\n' "$6"
  printf '"BANDWIDTH"=dword:%08x\n' "$7"
  printf '"INPUT"=dword:%08x\n' "$8"
  printf '"SCRAMBLED"=dword:%08x\n' "$9"
  printf '"NETWORK_ID"=dword:%08x\n' "${10}"
  printf '"NETWORK_NAME"="%s"\n' "${11}"
  printf '"AIR_MODE"=dword:%08x\n' "${12}"
}

header() {
  printf 'Windows Registry Editor Version 5.00\n\n'
  printf '[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\n\n'
  printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\n\n'
  printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T]\n\n'
  printf '[%s]\n\n[%s]\n' "$tv" "$radio"
}

# UTF-8 text on stdin -> UTF-16LE with BOM and CR LF in file $1.
write_utf16() {
  { printf '\xff\xfe'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } > "$1"
}

cable() {
  header
  # Kabel Net, DVB-C: subkeys enumerate in name order (000, 001, ...).
  local k=1234 n='Kabel Net' r=6900000 b=8000000
  channel "$tv" 000 'Erstes Programm'    1 362000000 $r $b 4 0 $k "$n" 3 1101
  channel "$tv" 001 'Zweites Programm'   2 362000000 $r $b 4 0 $k "$n" 3 1102
  channel "$tv" 002 'Regional West'      3 362000000 $r $b 4 0 $k "$n" 3 1103
  channel "$tv" 003 'Regional Nord'      4 362000000 $r $b 4 0 $k "$n" 3 1104
  channel "$tv" 004 'Kultur Kanal'      10 346000000 $r $b 4 0 $k "$n" 3 1201
  channel "$tv" 005 'Kinderkanal'       11 346000000 $r $b 4 0 $k "$n" 3 1202
  channel "$tv" 006 'Nachrichten 24'    12 346000000 $r $b 4 0 $k "$n" 3 1203
  channel "$tv" 007 'Doku Plus'         13 346000000 $r $b 4 0 $k "$n" 3 1204
  channel "$tv" 008 'Film Premiere'     20 450000000 $r $b 6 1 $k "$n" 3 1301
  channel "$tv" 009 'Sport Live'        21 450000000 $r $b 6 1 $k "$n" 3 1302
  channel "$tv" 010 'Regio TV'          40 410000000 $r $b 4 0 1235 'Regio' 3 2101
  channel "$tv" 011 'Stadt Kanal'       41 410000000 $r $b 4 0 1235 'Regio' 3 2102
  channel "$tv" 012 'Serien Welt'       22 450000000 $r $b 6 1 $k "$n" 3 1303
  channel "$tv" 013 'Action Kino'       23 450000000 $r $b 6 1 $k "$n" 3 1304
  channel "$tv" 014 'Musik Clips'        5 466000000 $r $b 6 0 $k "$n" 3 1401
  channel "$tv" 015 'Shopping Kanal'     6 466000000 $r $b 6 0 $k "$n" 3 1402
  channel "$tv" 016 'Reise TV'           7 466000000 $r $b 6 0 $k "$n" 3 1403
  channel "$tv" 017 'Wetter Jetzt'       8 466000000 $r $b 6 0 $k "$n" 3 1404
  channel "$tv" 018 'Natur Welt'        30 354000000 $r $b 4 1 $k "$n" 3 1501
  channel "$tv" 019 'Geschichte TV'     31 354000000 $r $b 4 1 $k "$n" 3 1502
  channel "$radio" 000 'Radio Eins'      90 362000000 $r $b 4 0 $k "$n" 3 1191
  channel "$radio" 001 'Radio Zwei'      91 362000000 $r $b 4 0 $k "$n" 3 1192
  channel "$radio" 002 'Klassik Radio'  101 370000000 $r $b 4 0 $k "$n" 3 1601
  channel "$radio" 003 'Jazz Welle'     102 370000000 $r $b 4 0 $k "$n" 3 1602
  channel "$radio" 004 'Pop Hits'       103 370000000 $r $b 4 0 $k "$n" 3 1603
  channel "$radio" 005 'Regio Radio'    140 410000000 $r $b 4 0 1235 'Regio' 3 2191
  channel "$radio" 006 'Info Radio'     104 370000000 $r $b 4 0 $k "$n" 3 1604
  channel "$radio" 007 'Schlager Radio' 105 370000000 $r $b 4 1 $k "$n" 3 1605
}

antenna() {
  header
  # Antenne Nord, DVB-T: no symbol rate; 8 MHz channels.
  local k=8468 n='Antenne Nord' b=8000000
  channel "$tv" 000 'Erstes Programm'   1 474000000 0 $b 4 0 $k "$n" 0 3101
  channel "$tv" 001 'Zweites Programm'  2 474000000 0 $b 4 0 $k "$n" 0 3102
  channel "$tv" 002 'Regional Nord'     3 522000000 0 $b 4 0 $k "$n" 0 3201
  channel "$tv" 003 'Kultur Kanal'      4 522000000 0 $b 4 0 $k "$n" 0 3202
  channel "$tv" 004 'Nachrichten 24'    5 690000000 0 $b 4 0 $k "$n" 0 3301
  channel "$radio" 000 'Radio Eins'    90 474000000 0 $b 4 0 $k "$n" 0 3191
  channel "$radio" 001 'Klassik Radio' 91 690000000 0 $b 4 0 $k "$n" 0 3391
}

cable | write_utf16 "$out/cable-two-networks.reg"
antenna | write_utf16 "$out/antenna.reg"

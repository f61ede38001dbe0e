#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick (convert) and writes them next
# to this script:
#   kelvarro.ico  application icon: a TV set showing a channel list, with a
#                 satellite dish on top; 16x16 (drawn pixel by pixel), 32x32
#                 and 48x48 (scaled down from a 256x256 drawing), 32-bit with
#                 alpha, stored as bitmaps (not PNG) so that Windows XP reads them
#   donate.bmp    the About window's donation button: 110x23, 24-bit, an orange
#                 rounded button reading "Make A Donation"
# The results are committed; run this only to change the pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# ---- icon, large drawing: TV with a list on its screen, dish on top
convert -size 256x256 xc:none \
  -fill '#26313F' -draw "roundrectangle 12,70 236,224 26,26" \
  -fill '#3A4A5E' -draw "roundrectangle 12,70 236,216 26,26" \
  \( -size 192x122 gradient:'#3D8EE8-#0F3C7A' \) -geometry +28+84 -compose over -composite \
  -fill '#26313F' -draw "polygon 98,224 158,224 170,242 86,242" \
  -fill '#FFA726' -draw "rectangle 44,100 66,116" -draw "rectangle 44,128 66,144" \
                  -draw "rectangle 44,156 66,172" -draw "rectangle 44,184 66,198" \
  -fill '#FFFFFF' -draw "rectangle 78,102 204,114" -draw "rectangle 78,130 184,142" \
                  -draw "rectangle 78,158 196,170" -draw "rectangle 78,186 170,196" \
  tv.png
convert tv.png \
  \( -size 256x256 xc:none \
     -stroke '#4A5866' -strokewidth 12 -draw "line 168,62 150,86" \
     -stroke '#44515E' -strokewidth 8 -fill '#F4F6F8' -draw "translate 176,52 rotate 45 ellipse 0,0 56,28 0,360" \
     -stroke none -fill '#C9D2DB' -draw "translate 170,58 rotate 45 ellipse 0,0 40,17 0,360" \
     -stroke '#44515E' -strokewidth 9 -draw "line 172,56 214,16" \
     -stroke '#B8420F' -strokewidth 3 -fill '#FF7043' -draw "circle 216,14 226,14" \) \
  -compose over -composite large.png
convert large.png -filter Lanczos -resize 48x48 icon48.png
convert large.png -filter Lanczos -resize 32x32 icon32.png

# ---- icon, 16x16: too small to scale down, so drawn pixel by pixel
cat > icon16.xpm <<'XPM'
/* XPM */
static char *icon16[] = {
"16 16 10 1",
"  c None",
"d c #26313F",
"b c #2F7FD8",
"B c #1A4F95",
"o c #FFA726",
"w c #FFFFFF",
"g c #5C6B7A",
"l c #EEF2F6",
"s c #C3CDD7",
"r c #FF5722",
"           gg  r",
"          gllgg ",
"         glslg  ",
"         gllg   ",
"dddddddddddddddd",
"dbbbbbbbbbbbbbbd",
"dbobwwwwwwwwwbbd",
"dbbbbbbbbbbbbbbd",
"dbobwwwwwwwbbbbd",
"dBBBBBBBBBBBBBBd",
"dBoBwwwwwwwwwBBd",
"dBBBBBBBBBBBBBBd",
"dddddddddddddddd",
"      dddd      ",
"    dddddddd    ",
"                "
};
XPM
convert icon16.xpm icon16.png

# 32-bit entries with alpha; ImageMagick stores entries below 256x256 as
# bitmaps, the only format Windows XP reads.
convert icon16.png icon32.png icon48.png -alpha on -depth 8 "$here/kelvarro.ico"

# ---- donation button: rounded orange gradient drawn at 4x and scaled down,
# then the text at full size (dark on a light 1-pixel shadow). The corners
# show the colour of a dialog's face.
S=4
W=110
H=23
convert -size $((W*S))x$((H*S)) xc:'#F0F0F0' \
  \( -size $((W*S))x$((H*S)) gradient:'#FFE08A-#F39A12' \) \
  \( -size $((W*S))x$((H*S)) xc:black -fill white \
     -draw "roundrectangle 0,0 $((W*S-1)),$((H*S-1)) $((6*S)),$((6*S))" \) \
  -compose over -composite \
  -fill none -stroke '#B86E00' -strokewidth $S \
  -draw "roundrectangle $((S/2)),$((S/2)) $((W*S-1-S/2)),$((H*S-1-S/2)) $((6*S)),$((6*S))" \
  -resize ${W}x${H}! +stroke \
  -font DejaVu-Sans-Condensed-Bold -pointsize 11 -gravity center \
  -fill '#FFF4D0' -annotate +0+1 'Make A Donation' \
  -fill '#2B1A00' -annotate +0+0 'Make A Donation' \
  -alpha off -type TrueColor "BMP3:$here/donate.bmp"

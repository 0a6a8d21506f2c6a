#!/bin/sh
# Renders a language's own versions of the pictures whose words its
# translation translates, at the manifest's sizes, after checking that each
# word fits its room, and packs them for the program (bitmapgen --pack).
# With "-" for the PO file it checks the English words only.
#   render-pictures.sh PICTUREWORDS BITMAPGEN CODE PO|- MANIFEST SVG_FOLDER FONT_FOLDER OUT
set -eu
picturewords=$1 bitmapgen=$2 code=$3 po=$4 manifest=$5 svgs=$6 fonts=$7 out=$8
here=$(dirname "$0")
rm -rf "$out"
"$picturewords" --translate "$code" "$po" "$svgs" "$manifest" "$out"
"$here/render-bitmaps.sh" "$out/words/bitmaps.txt" "$out/words" "$fonts" "$out/words-png"
"$picturewords" --check "$code" "$out"
if [ "$po" != - ]; then
  "$here/render-bitmaps.sh" "$out/bitmaps.txt" "$out" "$fonts" "$out/png"
  "$bitmapgen" --pack "$out/pictures.pack" "$out/bitmaps.txt" "$out/png"
fi
touch "$out/done"

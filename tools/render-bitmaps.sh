#!/bin/sh
# Renders every bitmap of the manifest from its SVG source to OUT/<id>.png
# at the size the manifest gives, with the program's typeface available to
# the SVG text.
#   render-bitmaps.sh MANIFEST SVG_FOLDER FONT_FOLDER OUT
set -eu
manifest=$1 svgs=$2 fonts=$3 out=$4
mkdir -p "$out/fontcache"
cat > "$out/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$fonts</dir><cachedir>$out/fontcache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$out/fonts.conf"
sed -e 's/#.*//' "$manifest" | while read -r id width height key source name; do
  [ -n "${id:-}" ] || continue
  rsvg-convert -w "$width" -h "$height" -o "$out/$id.png" "$svgs/$source"
done

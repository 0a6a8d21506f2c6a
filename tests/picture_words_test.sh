#!/bin/sh
# The words of the pictures from SVG source to a language's pack, on a small
# picture of its own: the template names each word's picture and room, a
# translation's copy keeps the layout (centring, groups) with its words
# escaped, a picture it does not translate gets no copy, and a word wider
# than its room, or reaching above its top row, fails the build with the
# picture, the language, the text and its width or row.
#   picture_words_test.sh PICTUREWORDS BITMAPGEN FONT_FOLDER
set -eu
picturewords=$1 bitmapgen=$2 fonts=$3
tools=$(cd "$(dirname "$0")/../tools" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

mkdir "$work/svg"
cat > "$work/svg/label.svg" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">
  <rect width="80" height="40" fill="#FFFFFF"/>
  <g font-family="Tahoma" font-weight="bold" font-size="10" fill="#330066">
    <text x="4" y="12" data-room="40">Start</text>
    <text x="30" y="25" data-room="60" data-middle="40">space</text>
  </g>
  <g data-room="70" data-text="FUN / GAMES" data-middle="40" font-family="Tahoma" font-size="9">
    <text x="2" y="37">FUN</text><text x="30" y="37">/</text><text x="40" y="37">GAMES</text>
  </g>
</svg>
EOF
cat > "$work/svg/plain.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><text x="1" y="12" font-size="9" data-room="18">Go</text></svg>
EOF
cat > "$work/svg/title.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="60" height="12"><text x="2" y="10" font-family="Tahoma" font-weight="bold" font-size="10" data-room="56" data-top="1">TITLE</text></svg>
EOF
cat > "$work/bitmaps.txt" <<'EOF'
900 80 40 - label.svg Label
901 160 80 - label.svg Label
902 20 20 - plain.svg Plain
903 60 12 - title.svg Title
EOF
# po NAME START SPACE GROUP
po() {
  cat > "$work/$1.po" <<EOF
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgctxt "picture label.svg"
msgid "Start"
msgstr "$2"

msgctxt "picture label.svg"
msgid "space"
msgstr "$3"

msgctxt "picture label.svg"
msgid "FUN / GAMES"
msgstr "$4"
EOF
}
render() {
  "$tools/render-pictures.sh" "$picturewords" "$bitmapgen" "$1" "$work/$1.po" "$work/bitmaps.txt" "$work/svg" "$fonts" \
    "$work/out-$1" 2> "$work/$1.err"
}

# The template.
"$picturewords" --template "$work/t.pot" "$work/svg" label.svg plain.svg
for expected in 'msgctxt "picture label.svg"' 'msgid "FUN / GAMES"' 'msgctxt "picture plain.svg"' \
  'Tahoma bold 10 px: at most 40 pixels wide'; do
  grep -qF "$expected" "$work/t.pot" || fail "the template lacks: $expected"
done

# A translation that fits: a copy of the translated picture only, its words
# escaped, centred where the English says, the group one text.
po fits 'A&B' 'Lücke' 'SPIELE'
if render fits; then
  copy="$work/out-fits/label.svg"
  grep -qF '>A&amp;B</text>' "$copy" || fail "the word with & is not escaped in the copy"
  grep -qF '<text x="40" text-anchor="middle" y="25" data-room="60" data-middle="40">Lücke</text>' "$copy" ||
    fail "the centred word is not centred on its column"
  grep -qF '<text x="40" y="37" text-anchor="middle">SPIELE</text></g>' "$copy" || fail "the group is not one text"
  grep -qF '>GAMES<' "$copy" && fail "the group keeps its English texts"
  [ -e "$work/out-fits/plain.svg" ] && fail "a picture without translated words was copied"
  [ "$(grep -c '^90[01] ' "$work/out-fits/bitmaps.txt")" = 2 ] || fail "both members of the translated picture are not listed"
  grep -q '^902 ' "$work/out-fits/bitmaps.txt" && fail "the untranslated picture is listed"
  [ -s "$work/out-fits/pictures.pack" ] || fail "no pack was made"
else
  fail "a translation that fits failed: $(cat "$work/fits.err")"
fi

# A word wider than its room fails, naming the picture, the language, the
# text and its width.
po long 'Start' 'eine viel zu lange Leertaste' 'SPIELE'
if render long; then
  fail "a word wider than its room was taken"
else
  grep -Eq '^picturewords: long: "eine viel zu lange Leertaste" in the picture label.svg is [0-9]+ pixels wide, [0-9]+ more than its room of 60' \
    "$work/long.err" || fail "the failure does not say what is too wide: $(cat "$work/long.err")"
fi

# A capital's accent above the title's top row fails too.
po accent 'Start' 'space' 'SPIELE'
printf '\nmsgctxt "picture title.svg"\nmsgid "TITLE"\nmsgstr "ÉTÉ"\n' >> "$work/accent.po"
if render accent; then
  fail "a word reaching above its top row was taken"
else
  grep -Eq '^picturewords: accent: "ÉTÉ" in the picture title.svg reaches row -?[0-9]+, above its room.s top row 1' \
    "$work/accent.err" || fail "the failure does not say what reaches too high: $(cat "$work/accent.err")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "picture words: 0 failed"

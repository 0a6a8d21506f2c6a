#!/bin/sh
# Makes the translators' template po/mindmirror.pot anew from the program's
# interface strings (the Tr, TrPlural and TrNoop marks in the sources), the
# web page's words (the _ and N_ marks of platform/web/site/app.js), the
# desktop entry's and the metainfo's texts, the text tables under content/
# (each line a message, its file the context) and the words drawn in the
# pictures (resources/bitmaps/*.svg, marked there with data-room; each
# picture its context), and brings every
# translation po/*.po up to it with msgmerge: new messages come in
# untranslated, changed ones marked fuzzy.
#
#   tools/update-po.sh [EMBEDTEXT]    EMBEDTEXT: the build's embedtext
#                                     (default build/test/embedtext); the
#                                     build's picturewords beside it
# With --check instead of updating, it only says whether the template in
# po/ is what the sources and content give now (exit 1 when not).
set -eu
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
embedtext=${1:-build/test/embedtext}
picturewords=$(dirname "$embedtext")/picturewords
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources in a fixed order, so the template does not change by itself.
find app platform content core draw profiles questionnaires conclusions birthday games pages shell \
  -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/sources"
xgettext --from-code=UTF-8 --language=C++ --add-comments=Translators: --add-location=file --sort-by-file \
  --keyword=Tr:1,1t --keyword=Tr:1c,2,2t --keyword=TrPlural:1,2 --keyword=TrNoop:1,1t --keyword=TrNoop:1c,2,2t \
  --package-name=Mindmirror --msgid-bugs-address= --omit-header --force-po \
  --files-from="$work/sources" --output="$work/sources.pot"
# The web page's own words (its _ and N_ marks), which the page takes from
# a language's file.
xgettext --from-code=UTF-8 --language=JavaScript --add-comments=Translators: --add-location=file \
  --keyword=_ --keyword=N_ --package-name=Mindmirror --msgid-bugs-address= --omit-header --force-po --no-wrap \
  --output="$work/page.pot" platform/web/site/app.js
# xgettext stops reading JavaScript, without a word, at some constructs it
# does not know (a template literal with a path or a call in it): unless
# the file's last message is there, messages after that point were lost.
# (Its text after its last line break, which the template breaks the line
# at.)
last=$(grep -o '_("[^"]*' platform/web/site/app.js | tail -n 1 | cut -c 4- | sed 's/.*\\n//')
if [ -z "$last" ] || ! grep -qF "$last" "$work/page.pot"; then
  echo "xgettext did not read platform/web/site/app.js to its end (its last message is missing):" \
    "write the texts before that point without template literals" >&2
  exit 1
fi
# The desktop entry's and the AppStream metainfo's texts, which the build
# translates with msgfmt.
xgettext --from-code=UTF-8 --add-comments=Translators: --add-location=file \
  --package-name=Mindmirror --msgid-bugs-address= --omit-header --force-po \
  --output="$work/packaging.pot" \
  packaging/com.example.Mindmirror.desktop.in packaging/com.example.Mindmirror.metainfo.xml.in
(cd content && find . -name '*.txt' | sed 's|^\./||' | LC_ALL=C sort) > "$work/content"
"$embedtext" --template "$work/content.pot" content $(cat "$work/content")
(cd resources/bitmaps && find . -name '*.svg' | sed 's|^\./||' | LC_ALL=C sort) > "$work/pictures"
"$picturewords" --template "$work/pictures.pot" resources/bitmaps $(cat "$work/pictures")

cat > "$work/header.pot" <<'EOF'
# The translators' template of Mindmirror: its interface strings and texts.
# Made by tools/update-po.sh; a translation starts as a copy of it, named
# po/CODE.po after its language.
msgid ""
msgstr ""
"Project-Id-Version: Mindmirror\n"
"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
"Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
"Language-Team: LANGUAGE <LL@li.org>\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Language-Name: \n"
"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n"
EOF
# The header comes from the first file.
msgcat --no-wrap --use-first --output-file="$work/mindmirror.pot" \
  "$work/header.pot" "$work/sources.pot" "$work/page.pot" "$work/packaging.pot" "$work/content.pot" \
  "$work/pictures.pot"

if $check; then
  if ! cmp -s "$work/mindmirror.pot" po/mindmirror.pot; then
    echo "po/mindmirror.pot is out of date: run tools/update-po.sh" >&2
    diff -u po/mindmirror.pot "$work/mindmirror.pot" | head -40 >&2 || true
    exit 1
  fi
  exit 0
fi
mkdir -p po
cp "$work/mindmirror.pot" po/mindmirror.pot
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --no-wrap --previous "$po" po/mindmirror.pot
done
echo "po/mindmirror.pot: $(grep -c '^msgid ' po/mindmirror.pot) messages"

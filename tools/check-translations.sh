#!/bin/sh
# Checks the translations: the template po/mindmirror.pot is what the
# sources and texts give now, and every po/*.po is well formed (msgfmt
# --check), has every message of the template, and none untranslated or
# fuzzy. Says what is wrong and exits 1 when anything is.
#
#   tools/check-translations.sh EMBEDTEXT
set -eu
cd "$(dirname "$0")/.."
embedtext=$1
status=0
tools/update-po.sh --check "$embedtext" || status=1
for po in po/*.po; do
  [ -e "$po" ] || continue
  if ! report=$(LC_ALL=C msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1); then
    echo "$po: $report" >&2
    status=1
    continue
  fi
  case $report in
    *untranslated* | *fuzzy* | *warning*) echo "$po: $report" >&2; status=1 ;;
    *) echo "$po: $report" ;;
  esac
  if ! missing=$(LC_ALL=C msgcmp --use-untranslated --use-fuzzy "$po" po/mindmirror.pot 2>&1); then
    echo "$po lacks messages of the template:" >&2
    echo "$missing" | head -20 >&2
    status=1
  fi
done
exit $status

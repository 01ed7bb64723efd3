#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A man page describes exactly the options its program's --help lists: the
# options are the .TP items of the page. Every key --help names in its
# "Keys:" paragraph is named in the page too.
# usage: check-man-page.sh PROGRAM MAN_PAGE
set -euo pipefail
program="$1" page="$2"
from_help=$("$program" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort -u)
from_page=$(awk 'item { print; item = 0 } /^\.TP/ { item = 1 }' "$page" | sed -E 's/^\.[A-Z]+ //; s/\\-/-/g' |
  grep -oE '^--[a-z-]+' | sort -u)
if [ "$from_help" != "$from_page" ]; then
  echo "$(basename "$page") and $(basename "$program") --help list different options:" >&2
  diff <(echo "$from_help") <(echo "$from_page") | sed 's/^</  only in --help:/; s/^>/  only in the page:/' | grep only >&2
  exit 1
fi

keys=$("$program" --help | awk '/^Keys:/ { on = 1 } on && /^$/ { on = 0 } on' |
  grep -oE '\<((Shift|Alt|Ctrl)-([A-Za-z0-9]+|=)|F[0-9]+|Esc|Enter)' | sort -u || true)
page_text=$(sed 's/\\-/-/g' "$page")
missing=""
for key in $keys; do
  grep -qF -- "$key" <<<"$page_text" || missing="$missing $key"
done
if [ -n "$missing" ]; then
  echo "$(basename "$page") does not name the keys $(basename "$program") --help names:$missing" >&2
  exit 1
fi

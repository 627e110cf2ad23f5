#!/usr/bin/env bash
# The simulator's summary counts the errors logged at boot: a damaged store is moved aside before
# the first match, and "log_errors" says so.
set -u
bin="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo "not a database, just text" >"$data/prefs.db"
summary="$("$bin" --headless --autoplay --matches 1 --seed 1 --services offline --data-dir "$data" 2>/dev/null | tail -n 1)"
errors="$(sed -n 's/.*"log_errors":\([0-9][0-9]*\).*/\1/p' <<<"$summary")"
if ! ls "$data"/prefs.db.*.damaged >/dev/null 2>&1; then
  echo "FAIL: the damaged store was not moved aside"
  exit 1
fi
if [ -z "$errors" ] || [ "$errors" -lt 1 ]; then
  echo "FAIL: the summary counts ${errors:-no} errors after a boot that logged one: $summary" | head -c 600
  exit 1
fi
echo "ok   log_errors $errors after a damaged store"

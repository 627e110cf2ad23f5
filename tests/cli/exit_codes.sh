#!/usr/bin/env bash
# The command line as a player or a script sees it: help, version, bad options, a headless run.
set -u
bin="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fails=0
check() {  # check NAME EXPECTED_CODE PATTERN -- command...
  local name="$1" want="$2" pattern="$3"
  shift 4
  local out code
  out="$("$@" 2>&1)"
  code=$?
  if [ "$code" != "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $code (want $want), output: $out" | head -c 600
    echo
    fails=$((fails + 1))
  else
    echo "ok   $name"
  fi
}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
check help          0 "--headless.*"             -- "$bin" --help
check help-lists    0 "--data-dir"               -- "$bin" --help
check version       0 "^skydisc [0-9]"           -- "$bin" --version
check unknown       2 "unknown option: --fly"    -- "$bin" --fly
check bad-value     2 "--frames.*\"abc\""        -- "$bin" --frames abc
check missing-value 2 "missing value for --seed" -- "$bin" --seed
check bad-fill      2 "--ad-fill"                -- "$bin" --ad-fill 1.5
check frames        0 ""                         -- "$bin" --headless --frames 100 --data-dir "$data/run"
touch "$data/file"
check bad-data-dir  2 "data folder"              -- "$bin" --headless --frames 1 --data-dir "$data/file/sub"
echo "$(( 9 - fails )) passed, $fails failed"
[ "$fails" -eq 0 ]

#!/usr/bin/env bash
# The command line as a player or a script sees it: help, version, bad options, a headless run.
set -u
bin="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fails=0 checks=0
check() {  # check NAME EXPECTED_CODE PATTERN -- command...
  local name="$1" want="$2" pattern="$3"
  shift 4
  local out code
  checks=$((checks + 1))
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
# Every option with a value refuses one outside its range, names itself and the value, and exits 2
# before anything starts.
while read -r option value; do
  check "bad$option=$value" 2 "$option.*\"$value\"" -- "$bin" "$option" "$value" --headless --frames 1 --data-dir "$data/run"
done <<'EOF_BAD'
--matches 0
--seed -1
--skill expert
--penalty-every -1
--bench-frames 0
--size 540
--size 0x960
--services cloud
--serve-local 65536
--probe-url ftp://127.0.0.1/
--time-url 127.0.0.1/time.php
--ad-latency-ms 600001
--ad-reward skip
EOF_BAD
check bad-joined    2 '--frames.*"-5"'           -- "$bin" --frames=-5

# The local time service answers on loopback until it is told to stop.
port=$(( 20000 + RANDOM % 20000 ))
"$bin" --serve-local "$port" 2>/dev/null &
server=$!
answer=""
for _ in $(seq 1 50); do
  if { exec 3<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null; then
    printf 'GET /time.php HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    answer=$(cat <&3)
    exec 3>&-
    break
  fi
  sleep 0.1
done
kill -TERM "$server" 2>/dev/null
wait "$server"
code=$?
checks=$((checks + 1))
if grep -qE '[0-9]+-[0-9]+-[0-9]+#[0-9]+:[0-9]+:[0-9]+' <<<"$answer" && [ "$code" = 0 ]; then
  echo "ok   serve-local"
else
  echo "FAIL serve-local: exit $code, answer: $answer" | head -c 600; echo
  fails=$((fails + 1))
fi

echo "$checks checks, $fails failed"
[ "$fails" -eq 0 ]

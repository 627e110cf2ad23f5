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
# NAME|EXIT|PATTERN|ARGUMENTS (as the shell would split them)
while IFS='|' read -r name want pattern args; do
  eval "set -- $args"
  check "$name" "$want" "$pattern" -- "$bin" "$@"
done <<EOF_TABLE
help|0|--headless.*|--help
help-lists|0|--data-dir|--help
help-lists-assets|0|--assets-dir DIR|--help
version|0|^skydisc [0-9]|--version
unknown|2|unknown option: --fly|--fly
unknown-short|2|unknown option: -x|--headless -x
bad-value|2|--frames.*"abc"|--frames abc
missing-value|2|missing value for --seed|--seed
missing-last|2|missing value for --data-dir|--headless --frames 1 --data-dir
swallow|2|missing value for --screenshot|--screenshot --headless
swallow-joined|2|missing value for --data-dir|--data-dir= --headless
bad-fill|2|--ad-fill|--ad-fill 1.5
frames|0||--headless --frames 100 --data-dir "$data/run"
joined-values|0||--headless --frames=50 --seed=7 --data-dir="$data/run"
repeated-last-wins|2|--frames.*"x"|--frames 5 --frames x
EOF_TABLE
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
--aim-error -1
--aim-error 2000
--aim-error 12px
--penalty-every -1
--bench-frames 0
--size 540
--size 0x960
--msaa 3
--msaa -1
--services cloud
--serve-local 65536
--probe-url ftp://127.0.0.1/
--probe-url http://
--time-url 127.0.0.1/time.php
--time-url http://a b
--ad-latency-ms 600001
--ad-reward skip
EOF_BAD
check bad-joined    2 '--frames.*"-5"'           -- "$bin" --frames=-5
# Addresses that no request could reach are refused at once, not when the game first asks.
for url in 'http://[::1' 'http://127.0.0.1:0/' 'http://127.0.0.1:99999/time.php' $'http://\xff/'; do
  check "bad-address=$url" 2 "bad value for --time-url" -- "$bin" --time-url "$url" --headless --frames 1 --data-dir "$data/run"
done
# A refused value is printed escaped and cut: one line, whatever it holds.
out="$("$bin" --probe-url $'http://\xff\nerror: forged' 2>&1)"
code=$?
checks=$((checks + 1))
if [ "$code" = 2 ] && [ "$(wc -l <<<"$out")" = 1 ] && grep -qF 'http://\xff\nerror: forged' <<<"$out"; then
  echo "ok   escaped-value"
else
  echo "FAIL escaped-value: exit $code, output: $out" | head -c 600; echo
  fails=$((fails + 1))
fi
long="http://$(head -c 100000 /dev/zero | tr '\0' x):0/"
out="$("$bin" --time-url "$long" 2>&1)"
code=$?
checks=$((checks + 1))
if [ "$code" = 2 ] && [ "${#out}" -lt 600 ] && grep -q "more bytes" <<<"$out"; then
  echo "ok   long-value-cut"
else
  echo "FAIL long-value-cut: exit $code, ${#out} characters" ; fails=$((fails + 1))
fi
check data-dir-once 2 "^skydisc: cannot use the data folder [^:]*/file/sub: [^/]*$" -- \
  "$bin" --headless --frames 1 --data-dir "$data/file/sub"

# One process at a time plays from a data folder; a killed owner leaves it free.
"$bin" --headless --frames 100000000 --data-dir "$data/shared" 2>/dev/null &
owner=$!
for _ in $(seq 1 100); do [ -e "$data/shared/prefs.db" ] && break; sleep 0.05; done
check second-instance 2 "another Skydisc is playing from it" -- "$bin" --headless --frames 1 --data-dir "$data/shared"
kill -KILL "$owner" 2>/dev/null
wait "$owner" 2>/dev/null
check after-a-kill  0 ""                         -- "$bin" --headless --frames 1 --data-dir "$data/shared"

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

#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, then the installed program run from an
# unrelated folder finds its data and plays; the same after the prefix is moved; a wrong
# --assets-dir and a program with no data anywhere fail with a message naming the folders tried.
# The desktop entry, metainfo and icons are checked where the build has a window.
# Usage: install_test.sh BUILD_DIR WITH_APP(0|1)
set -u
build="$1" with_app="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
ok() { echo "ok   $*"; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

prefix="$tmp/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL cmake --install"
  exit 1
fi
ok "cmake --install"
mkdir -p "$tmp/elsewhere"

play() {  # play NAME BIN: two matches headless from an unrelated folder, in a fresh data folder
  local name="$1" bin="$2" out code
  out="$(cd "$tmp/elsewhere" && "$bin" --headless --autoplay --matches 2 --seed 1 --services offline \
    --data-dir "$tmp/data-$name" 2>&1)"
  code=$?
  if [ $code -ne 0 ] || ! grep -q '"matches":2,' <<<"$out" || ! grep -q '"log_errors":0' <<<"$out" ||
    grep -q '^error:' <<<"$out"; then
    fail "$name: exit $code, output: $(head -c 800 <<<"$out")"
  else
    ok "$name"
  fi
}
play installed "$prefix/bin/skydisc"
mv "$prefix" "$tmp/moved"
play "moved prefix" "$tmp/moved/bin/skydisc"

expect_error() {  # expect_error NAME PATTERN COMMAND...: exit 2 and the pattern in the output
  local name="$1" pattern="$2" out code
  shift 2
  out="$(cd "$tmp/elsewhere" && "$@" 2>&1)"
  code=$?
  if [ $code -ne 2 ] || ! grep -qF -- "$pattern" <<<"$out"; then
    fail "$name: exit $code (want 2), output: $(head -c 800 <<<"$out")"
  else
    ok "$name"
  fi
}
mkdir -p "$tmp/empty"
expect_error "wrong --assets-dir" "looked in $tmp/empty (choose one with --assets-dir DIR)" \
  "$tmp/moved/bin/skydisc" --headless --frames 1 --assets-dir "$tmp/empty" --data-dir "$tmp/data-wrong"
mkdir -p "$tmp/lone"
cp "$tmp/moved/bin/skydisc" "$tmp/lone/"
expect_error "program with no data" "looked in $tmp/lone/assets, $tmp/share/skydisc/assets" \
  "$tmp/lone/skydisc" --headless --frames 1 --data-dir "$tmp/data-lone"
[ -e "$tmp/data-wrong/prefs.db" ] && fail "a failed start wrote to the data folder"
if "$tmp/moved/bin/skydisc" --help | grep -q -- '--assets-dir DIR'; then ok "--help lists --assets-dir"; else fail "--help"; fi

if [ "$with_app" = 1 ]; then
  id=org.skydisc.Skydisc
  share="$tmp/moved/share"
  if desktop-file-validate "$share/applications/$id.desktop"; then ok "desktop entry"; else fail "desktop entry"; fi
  if appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1; then
    ok "metainfo"
  else
    cat "$tmp/as.log"
    fail "metainfo"
  fi
  for size in 48 128 256 512; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims="$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
    if [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] && [ "$dims" = "${size}x${size}" ]; then
      ok "icon $size"
    else
      fail "icon $size: $icon is '$dims'"
    fi
  done
fi
[ $fails -eq 0 ] && echo "all install checks passed"
exit $((fails > 0))

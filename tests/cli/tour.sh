#!/usr/bin/env bash
# skydisc --tour: every screen of the walk written as a PNG named after it, and the index lists them.
set -u
bin="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Mesa's software driver, loaded and unloaded by SDL, takes the pointers to its own allocations with
# it, and a leak checker then counts them as ours: keep it loaded (as scripts/sanitize does).
driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
log="$(LD_PRELOAD="$driver" "$bin" --tour "$out/shots" 2>&1)"
code=$?
if [ "$code" = 2 ] && grep -qiE "window|context|opengl|font" <<<"$log"; then
  echo "skip: no window here: $log" | head -c 400
  exit 77
fi
[ "$code" = 0 ] || { echo "FAIL: exit $code: $(tail -5 <<<"$log")"; exit 1; }
fails=0
mapfile -t shots < <(sed -n 's/^!\[[^]]*\](\(.*\))$/\1/p' "$out/shots/index.md")
for want in menu.png play.png pass_lost.png point_won.png point_lost.png match_won.png match_lost.png new_league.png champions.png \
            chest_boxes.png prize_cards.png unlock_panel.png penalty_won.png penalty_lost.png roster.png \
            clothes_shop.png disc_shop.png settings.png tournament_details.png toast.png advert.png; do
  printf '%s\n' "${shots[@]}" | grep -qx "$want" || { echo "FAIL: $want is not in the index"; fails=$((fails + 1)); }
done
for s in "${shots[@]}"; do
  if [ "$(head -c 8 "$out/shots/$s" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL: $s is not a PNG"
    fails=$((fails + 1))
  fi
done
echo "${#shots[@]} screens, $fails failures"
[ "$fails" = 0 ]

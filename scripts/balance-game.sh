#!/usr/bin/env bash
# balance-game.sh BIN PLAYER SEED: one headless game of the built-in player
# (simple or smart) from SEED, printed as one CSV row of the balance table:
# seed,player,score,merges,longest_combo,highest_value,pieces_dropped,deletions_bought,money,game_seconds
# A game still going after an hour of game time (a board the player can
# neither change nor lose, say) is stopped: it prints no row, and one line
# on standard error names it. The same command plays the same game again:
# BIN --headless --autoplay PLAYER --games 1 --seed SEED
set -euo pipefail
bin=$1 player=$2 seed=$3
limit=3600
row=$(LANGUAGE=en "$bin" --headless --autoplay "$player" --games 1 --seed "$seed" --seconds "$limit" \
    --ntp-server 127.0.0.1:9 2>&1 |
  sed -n -E "s/^game 1: score ([0-9]+), merges ([0-9]+), longest combo ([0-9]+), highest value ([0-9]+), pieces dropped ([0-9]+), game seconds ([0-9.]+), deletions bought ([0-9]+), money (-?[0-9]+)$/$seed,$player,\1,\2,\3,\4,\5,\7,\8,\6/p")
if [ -n "$row" ]; then echo "$row"; else echo "balance: the $player player's game of seed $seed did not end within $limit game seconds" >&2; fi

#!/usr/bin/env bash
# balance.sh N [--player simple|smart|both] [--out DIR] [--jobs J] [--sshlogin LOGINS]
#
# Plays N headless games of the built-in players and measures the game's
# balance: one CSV row per game (DIR/games.csv), a Markdown report with
# percentiles (DIR/report.md) and gnuplot plots (DIR/*.png); DIR is
# build/balance unless --out names another. With both
# players (the default) the N games are N/2 seeds, each played by both, so
# the two are compared on the same seeds. Each row's game is played again by
#   build/vantorel --headless --autoplay PLAYER --games 1 --seed SEED
# A game that has not ended after an hour of game time is left out, and
# named on standard error and in the report (DIR/unfinished.txt).
#
# The games run on every core through GNU parallel (--jobs J overrides its
# one job per core). --sshlogin is handed to GNU parallel to spread the games
# over other machines too, e.g. --sshlogin ':,8/me@box1,me@box2' (':' is this
# one); each of them needs this repository, built, at the same path, and ssh
# without a password prompt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { echo "usage: scripts/balance.sh N [--player simple|smart|both] [--out DIR] [--jobs J] [--sshlogin LOGINS]" >&2; exit 2; }
[ $# -ge 1 ] || usage
games=$1; shift
[[ $games =~ ^[1-9][0-9]*$ ]] || usage
player=both out=build/balance jobs=100% sshlogin=""
while [ $# -gt 0 ]; do
  case $1 in
    --player) player=${2:-}; shift 2 ;;
    --out) out=${2:-}; shift 2 ;;
    --jobs) jobs=${2:-}; shift 2 ;;
    --sshlogin) sshlogin=${2:-}; shift 2 ;;
    *) usage ;;
  esac
done
case $player in simple|smart) players=("$player"); seeds=$games ;; both) players=(simple smart); seeds=$(( (games + 1) / 2 )) ;; *) usage ;; esac

./scripts/install-deps.sh >/dev/null
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$out"
csv=$out/games.csv
header=seed,player,score,merges,longest_combo,highest_value,pieces_dropped,deletions_bought,money,game_seconds

start=$(date +%s)
remote=()
[ -n "$sshlogin" ] && remote=(--sshlogin "$sshlogin")
{
  echo "$header"
  for p in "${players[@]}"; do seq 1 "$seeds" | sed "s/^/$p /"; done |
    parallel --will-cite -j "$jobs" "${remote[@]}" --colsep ' ' \
      "$root/scripts/balance-game.sh" "$root/build/vantorel" {1} {2} 2>"$out/unfinished.txt" |
    sort -t, -k2,2 -k1,1n
} >"$csv"
cat "$out/unfinished.txt" >&2
elapsed=$(( $(date +%s) - start ))
played=$(( $(wc -l <"$csv") - 1 ))
echo "balance: $played of $(( seeds * ${#players[@]} )) games in ${elapsed} s, rows in $csv" >&2

exec "$root/scripts/balance-report.sh" "$csv" "$out" "$elapsed"

#!/usr/bin/env bash
# balance-report.sh CSV DIR [SECONDS]: the Markdown report (DIR/report.md)
# and the gnuplot plots (DIR/*.png) of a balance table written by
# scripts/balance.sh: percentiles per player, the table of medians, the
# smart player's median score against the simple player's, and the score,
# highest value, game length and money-over-a-series plots, the players
# side by side.
set -euo pipefail
csv=$1 out=$2 elapsed=${3:-}
columns=(score merges longest_combo highest_value pieces_dropped deletions_bought money game_seconds)
players=$(tail -n +2 "$csv" | cut -d, -f2 | sort -u)

# Nearest-rank percentile P of column C (1-based) for player PL.
percentile() {
  tail -n +2 "$csv" | awk -F, -v pl="$3" -v c="$2" '$2 == pl { print $c }' | sort -g |
    awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit } i = int(p / 100 * NR + 0.999999); if (i < 1) i = 1; print v[i] }'
}
count() { tail -n +2 "$csv" | awk -F, -v pl="$1" '$2 == pl' | wc -l; }

report=$out/report.md
{
  echo "# Balance: $(tail -n +2 "$csv" | wc -l) automatic games"
  echo
  echo "Every game headless, from its seed; no time server answers, so no advert is offered."
  [ -n "$elapsed" ] && echo "Played in ${elapsed} s on $(nproc) cores of $(hostname)."
  echo "A game is played again by \`build/vantorel --headless --autoplay PLAYER --games 1 --seed SEED\`."
  if [ -s "$out/unfinished.txt" ]; then
    echo
    echo "Left out, as they never ended:"
    echo
    sed 's/^balance: /- /' "$out/unfinished.txt" | sort -k3,3 -k8,8n
  fi
  echo
  echo "## Medians"
  echo
  echo "| player | games | score | merges | longest combo | highest value | pieces dropped | deletions bought | money | game seconds |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  for pl in $players; do
    row="| $pl | $(count "$pl")"
    for i in "${!columns[@]}"; do row+=" | $(percentile 50 $((i + 3)) "$pl")"; done
    echo "$row |"
  done
  if echo "$players" | grep -qx simple && echo "$players" | grep -qx smart; then
    echo
    awk -v a="$(percentile 50 3 smart)" -v b="$(percentile 50 3 simple)" \
      'BEGIN { if (b > 0) printf "The smart player'"'"'s median score is %.2f times the simple player'"'"'s over the same seeds.\n", a / b }'
  fi
  echo
  echo "## Percentiles"
  echo
  echo "| measure | player | p10 | p25 | p50 | p75 | p90 | max |"
  echo "|---|---|---|---|---|---|---|---|"
  for i in "${!columns[@]}"; do
    for pl in $players; do
      row="| ${columns[$i]//_/ } | $pl"
      for p in 10 25 50 75 90 100; do row+=" | $(percentile $p $((i + 3)) "$pl")"; done
      echo "$row |"
    done
  done
  echo
  echo "## Plots"
  echo
  for plot in score highest_value game_length money; do echo "![$plot]($plot.png)"; echo; done
} >"$report"

# Bars of a histogram per player, side by side within each bin.
maxscore=$(tail -n +2 "$csv" | cut -d, -f3 | sort -g | tail -1)
maxsec=$(tail -n +2 "$csv" | cut -d, -f10 | sort -g | tail -1)
awk -F, 'NR > 1 { n[$2]++; sum[$2] += $9; printf "%s %d %s\n", $2, n[$2], sum[$2] }' "$csv" >"$out/money.dat"

# Gnuplot lines for a histogram of column COLUMN in about 30 bins, the
# players' bars side by side in each: histogram PNG TITLE XLABEL COLUMN MAX
histogram() {
  cat <<PLOT
w = ($5 > 30 ? $5 / 30.0 : 1)
set output "$out/$1"
set title "$2"
set xlabel "$3"; set ylabel "games"
set boxwidth w * 0.45
set xrange [0:*]
plot "$csv" every ::1 using (bin(\$$4, w) - w * 0.225):(simple(1)) smooth frequency with boxes title "simple", \
     "" every ::1 using (bin(\$$4, w) + w * 0.225):(smart(1)) smooth frequency with boxes title "smart"
PLOT
}

gnuplot <<GNUPLOT
set datafile separator ","
set terminal pngcairo size 900,540 font "DejaVu Sans,11"
set style fill solid 0.6 border -1
set key top right
set grid ytics
simple(c) = strcol(2) eq "simple" ? c : 1/0
smart(c) = strcol(2) eq "smart" ? c : 1/0

bin(x, w) = w * floor(x / w) + w / 2
$(histogram score.png "Final score" score 3 "$maxscore")

set output "$out/highest_value.png"
set title "Highest value reached"
set xlabel "value"; set ylabel "games"
set boxwidth 0.4
set xtics 1
set xrange [*:*]
plot "$csv" every ::1 using (\$6 - 0.2):(simple(1)) smooth frequency with boxes title "simple", \
     "" every ::1 using (\$6 + 0.2):(smart(1)) smooth frequency with boxes title "smart"
set xtics autofreq

$(histogram game_length.png "Game length" "game seconds" 10 "$maxsec")

set datafile separator whitespace
set xrange [*:*]
set output "$out/money.png"
set title "Money over a series of games (what each game ends with, added up)"
set xlabel "games played"; set ylabel "money"
plot "$out/money.dat" using 2:(strcol(1) eq "simple" ? \$3 : 1/0) with lines lw 2 title "simple", \
     "" using 2:(strcol(1) eq "smart" ? \$3 : 1/0) with lines lw 2 title "smart"
GNUPLOT
rm -f "$out/money.dat"
echo "balance: report in $report" >&2
cat "$report"

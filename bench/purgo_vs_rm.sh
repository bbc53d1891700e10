#!/usr/bin/env bash
# Times purgo -rf against rm -rf, each on a fresh tree of 100,000 empty files (100 directories
# of 1,000) made the same way, alternating which of the two goes first in each round, and
# prints every run and the ratio of the total times. Run by hand from the top of the checkout:
#   bench/purgo_vs_rm.sh [purgo binary] [rounds]
set -euo pipefail
purgo=$(realpath "${1:-build/release/remover/purgo}")
rounds=${2:-6}
work=$(mktemp -d "${TMPDIR:-/tmp}/purgo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

make_tree() {
  mkdir "$1"
  for dir in $(seq -f d%03g 0 99); do
    mkdir "$1/$dir"
    (cd "$1/$dir" && seq -f f%04g 0 999 | xargs touch)
  done
}

# The wall time of a command in microseconds; it must write nothing and leave nothing behind.
time_of() {
  local tree=$1 start end out
  shift
  start=$(date +%s%N)
  out=$("$@")
  end=$(date +%s%N)
  if [ -n "$out" ] || [ -e "$tree" ]; then
    echo "$* did not remove $tree quietly: $out" >&2
    exit 1
  fi
  echo $(((end - start) / 1000))
}

run_rm() { time_of "$work/r" rm -rf "$work/r"; }
# Drive C: is the scratch directory, so the tree is C:\p.
run_purgo() { time_of "$work/p" env DOSDRIVE_C="$work" PURGO_OPTS= "$purgo" -rf 'C:\p'; }

total_rm=0
total_purgo=0
for round in $(seq 1 "$rounds"); do
  make_tree "$work/r"
  make_tree "$work/p"
  sync
  if [ $((round % 2)) -eq 1 ]; then
    t_rm=$(run_rm)
    t_purgo=$(run_purgo)
  else
    t_purgo=$(run_purgo)
    t_rm=$(run_rm)
  fi
  total_rm=$((total_rm + t_rm))
  total_purgo=$((total_purgo + t_purgo))
  awk -v r="$round" -v a="$t_rm" -v b="$t_purgo" 'BEGIN { printf "round %d: rm -rf %.3f s, purgo -rf %.3f s\n", r, a / 1e6, b / 1e6 }'
done
awk -v n="$rounds" -v a="$total_rm" -v b="$total_purgo" 'BEGIN { printf "purgo -rf / rm -rf over %d rounds: %.3f\n", n, b / a }'

#!/usr/bin/env bash
# A short fuzz run of every fuzz target in a build (default build/asan): each runs its seeds, then
# fuzzes for a bounded time; a crash, a leak or a timeout fails the run and leaves its input in
# <build>/fuzz/smoke/<target>/. New targets are picked up from the build folder.
# Usage: scripts/fuzz-smoke.sh [build dir] [seconds per target]   (default: build/asan 12)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/asan}" && pwd)"
seconds="${2:-12}"
work="$build/fuzz/smoke"
rm -rf "$work"
seeds="$("$root/scripts/fuzz-corpus.sh" "$work/seeds")"
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz (configure with VSQ_FUZZ=ON)" >&2
  exit 1
fi
# The same leak suppressions as the sanitizer suite: the system's font and window libraries keep
# what they made at exit.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
failed=()
for target in "${targets[@]}"; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  kind="${name#fuzz_}"
  dirs=()
  [ -d "$seeds/$kind" ] && dirs+=("$seeds/$kind")
  [ -d "$root/fuzz/corpus/$kind" ] && dirs+=("$root/fuzz/corpus/$kind")
  options=(-max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=0)
  [ -f "$root/fuzz/$kind.dict" ] && options+=(-dict="$root/fuzz/$kind.dict")
  mkdir -p "$work/$name/new"
  # New inputs go to a scratch folder first, so the seeds in the tree stay as they are.
  if (cd "$work/$name" && "$target" "${options[@]}" new "${dirs[@]}" >log 2>&1); then
    echo "fuzz smoke: $name ok ($(grep -c . "$work/$name/log" || true) log lines)"
  else
    echo "fuzz smoke: $name FAILED (log: $work/$name/log)"
    tail -n 30 "$work/$name/log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz smoke failed: ${failed[*]}" >&2
  exit 1
fi

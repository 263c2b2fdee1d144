#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the root .clang-format, and lists those files.
# Fix one with `clang-format -i <file>` (or only the lines you changed: `git clang-format`).
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || command -v clang-format)"
report="$(git ls-files -z -- 'engine/*' 'source/*' 'tests/*' 'bench/*' 'fuzz/*' 'tools/*' |
  grep -z -E '\.(cpp|hpp|h)$' |
  xargs -0 -r "$format" --style=file --dry-run --Werror 2>&1 || true)"
files="$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$files" ]; then
  echo "These files differ from .clang-format ($(printf '%s\n' "$files" | wc -l)):"
  printf '  %s\n' $files
  exit 1
fi
if [ -n "$report" ]; then  # clang-format itself failed (a missing or broken .clang-format, ...)
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "Format: every file matches .clang-format."

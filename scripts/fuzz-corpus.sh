#!/usr/bin/env bash
# Gathers the seed corpora of the record readers' fuzz targets into <out>/<target>/ (default
# build/asan/fuzz/corpus): the built-in files of assets/, and the hand-made seeds of fuzz/corpus/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/asan/fuzz/corpus}"

seed() {  # seed <target> <files...>
    local target="$1"
    shift
    mkdir -p "$out/$target"
    for f in "$@"; do
        [ -f "$f" ] && cp "$f" "$out/$target/$(echo "${f#"$root"/}" | tr '/' '_')"
    done
    if [ -d "$root/fuzz/corpus/$target" ]; then cp "$root/fuzz/corpus/$target/"* "$out/$target/"; fi
}

shopt -s nullglob
seed chart "$root"/assets/data/*.json "$root"/assets/data/*/*.json
seed week "$root"/assets/weeks/*.json
seed stage "$root"/assets/stages/*.json
seed character "$root"/assets/characters/*.json
seed portrait "$root"/assets/images/dialogue/*.json
seed dialogue "$root"/assets/data/*/dialogue.json
seed dialoguetext "$root"/assets/data/*/*Dialogue.txt "$root"/assets/data/*.txt
# The screens' targets start from their readers' seeds.
seed play "$root"/assets/data/*/*.json "$root"/fuzz/corpus/chart/*
seed storymenu "$root"/assets/weeks/*.json "$root"/fuzz/corpus/week/*
seed dialoguebox "$root"/assets/data/*/dialogue.json "$root"/fuzz/corpus/dialogue/*
# The game's pictures are large and slow to decode: the image target starts from small hand-made ones.
seed image
seed script "$root"/assets/stages/*.lua "$root"/assets/data/*/*.lua
echo "$out"

#!/bin/sh
# Kills the saving program with SIGKILL at random moments, again and again, and checks after each
# kill that the save files hold one whole version, never older than the last one seen.
# usage: save_kill.sh <save_loop program> [rounds]
set -u
program=$1
rounds=${2:-100}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
last="0 0"
i=0
while [ "$i" -lt "$rounds" ]; do
    "$program" "$folder" &
    pid=$!
    # 0 to 49 ms of saving before the kill; the first rounds may kill before anything is written.
    sleep "$(printf '0.%03d' $(( $(od -An -N1 -tu1 /dev/urandom) % 50 )))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # shellcheck disable=SC2086
    seen=$("$program" --check "$folder" $last) || { echo "round $i: broken save (last good: $last)"; exit 1; }
    last=$seen
    i=$((i + 1))
done
echo "$rounds kills; generations on disk (preferences, key bindings): $last; never torn or lost"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
cd build/default/bin
exec ./VsQuelmor "$@"

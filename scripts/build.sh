#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). VSQ_WERROR=ON in the environment makes
# every compiler warning an error (CI sets it); left unset, a newer compiler's warnings stay warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset" -DVSQ_WERROR="${VSQ_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"

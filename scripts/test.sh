#!/usr/bin/env bash
# Builds and runs every test of every configuration: 64-bit Linux (plain and
# with sanitizers), 32-bit Linux, 32-bit Windows under Wine, and the short
# bounded fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

presets=(host host-asan linux-x86 windows-x86 fuzz)
failed=()
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  if ! { cmake --preset "$preset" >/dev/null &&
         cmake --build --preset "$preset" &&
         ctest --preset "$preset"; }; then
    failed+=("$preset")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failures in: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: every configuration passed"

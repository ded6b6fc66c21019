#!/usr/bin/env bash
# Builds the plug-in and everything beside it in the three configurations:
# 64-bit Linux, 32-bit Linux and 32-bit Windows. The sanitizer and fuzzing
# builds of 64-bit Linux are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

for preset in host linux-x86 windows-x86; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# The demo: the packaged plug-in unpacked into a game folder in the build tree
# (build/windows-x86/demo-game) and the stand-in game run there under Wine.
echo "=== demo ==="
cmake --build --preset windows-x86 --target vantrel_demo

echo
echo "packages (the plug-in, and the settings checker in vantrel-cfg-*):"
ls -1 "$PWD"/build/windows-x86/*.zip
echo "built with (the same versions make the same bytes):"
sed 's/^/  /' build/windows-x86/toolchain-packages.txt

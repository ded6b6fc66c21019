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
# By name: a build folder from before may still hold archives under names no
# longer built, whose contents are out of date.
version=$(sed -n 's/^set(VANTREL_VERSION \([0-9]*\))$/\1/p' CMakeLists.txt)
echo "packages (the plug-in, and the settings checker):"
ls -1 "$PWD/build/windows-x86/Vantrel-$version.zip" "$PWD/build/windows-x86/vantrel-cfg-$version.zip"
echo "built with (the same versions make the same bytes):"
sed 's/^/  /' build/windows-x86/toolchain-packages.txt

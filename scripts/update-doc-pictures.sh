#!/usr/bin/env bash
# Draws the two pictures of the pages again from the programs as they are built
# now: docs/demo.svg is the demo's plot (the shipped settings, so the
# defaults), docs/glide-preview.svg the checker's preview of the players' page's
# example settings beside the defaults. Run it after changing a default or
# anything else the pictures show, and commit the two files.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset host >/dev/null
cmake --build --preset host --target vantrel-cfg
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 --target vantrel_demo >/dev/null

demo_plot=build/windows-x86/demo-game/vantrel-demo.svg
if [[ ! -s $demo_plot ]]; then
  echo "update-doc-pictures.sh: the demo wrote no plot to $demo_plot" >&2
  exit 1
fi
cp "$demo_plot" docs/demo.svg

# The settings the players' page describes beside the picture.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'Forward_Speed 7\nFalling_Speed 3\nLiftUp_Speed 12\nLiftDown_Speed 2\n' >"$scratch/Vantrel.cfg"
checker=$PWD/build/host/checker/vantrel-cfg
if ! (cd "$scratch" && "$checker" preview --svg glide.svg Vantrel.cfg >/dev/null); then
  echo "update-doc-pictures.sh: vantrel-cfg preview --svg failed for $scratch/Vantrel.cfg" >&2
  exit 1
fi
cp "$scratch/glide.svg" docs/glide-preview.svg

git status --short docs/demo.svg docs/glide-preview.svg
echo "update-doc-pictures.sh: docs/demo.svg and docs/glide-preview.svg drawn again"

#!/usr/bin/env bash
# Builds the two packages of the commit checked out twice, as two strangers
# would: from two clones in folders of different names, a minute apart at
# least, in two time zones, under two umasks, with
# SOURCE_DATE_EPOCH unset (the build takes the commit's time). Then compares
# both archives, the unstripped DLL and the unstripped checker byte for byte
# and prints their sha256. Changes not committed are not in the clones.
#
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! commit=$(git rev-parse --verify -q HEAD); then
  echo "check-reproducible.sh: $PWD is no git checkout with a commit: it builds a commit twice" >&2
  exit 2
fi
version=$(sed -n 's/^set(VANTREL_VERSION \([0-9]*\))$/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "check-reproducible.sh: no 'set(VANTREL_VERSION N)' line in CMakeLists.txt" >&2
  exit 2
fi
files=("Vantrel-$version.zip" "vantrel-cfg-$version.zip" plugin/Vantrel.dll
       checker/win32-threads/checker/vantrel-cfg.exe)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

build() {
  local source=$1 zone=$2 mask=$3
  git clone -q --shared --no-checkout "$PWD" "$source"
  git -C "$source" checkout -q --detach "$commit"
  (
    cd "$source"
    umask "$mask"
    export TZ=$zone
    echo "=== $source: TZ=$zone umask $mask, $(date)"
    cmake --preset windows-x86 >/dev/null
    cmake --build --preset windows-x86 --target vantrel_package vantrel_tools_package >/dev/null
  )
}

start=$(date +%s)
build "$work/first" UTC 022
# A minute apart at least: a stamp taken from the clock would differ.
sleep $(( start + 60 - $(date +%s) > 0 ? start + 60 - $(date +%s) : 0 ))
build "$work/a second checkout" Pacific/Kiritimati 077
echo "check-reproducible.sh: two builds in $(( $(date +%s) - start )) s"

different=0
for file in "${files[@]}"; do
  first="$work/first/build/windows-x86/$file" second="$work/a second checkout/build/windows-x86/$file"
  if cmp -s "$first" "$second"; then
    echo "same  $(sha256sum "$first" | cut -d' ' -f1)  $file"
  else
    echo "DIFFERENT  $file: $(cmp "$first" "$second" 2>&1 | head -1)"
    different=1
  fi
done
if [ $different -ne 0 ]; then
  echo "check-reproducible.sh: two builds of $commit differ (the first byte that differs is above)" >&2
  exit 1
fi
echo "check-reproducible.sh: both builds of $commit made the same bytes"

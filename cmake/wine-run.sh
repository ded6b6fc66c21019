#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest. Each build folder has a Wine
# prefix of its own; the first run creates it, under a lock, so parallel tests
# do not race to set it up.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "wine-run.sh: usage: wine-run.sh PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
program=$1
build_dir=${VANTREL_WINE_BUILD_DIR:-}
if [ -z "$build_dir" ]; then
  # The program lives somewhere below the build folder that holds CMakeCache.txt.
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || dir=$(pwd)
  build_dir=$dir
fi
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
# Wine reads Unix file names in the locale's encoding and takes its ANSI code
# page from the locale's language: a UTF-8 locale without a language gives
# UTF-8 names and code page 1252, whatever the caller's locale, so tests with
# folder names outside ASCII see the same on every machine. A test that plays
# a Windows of another language sets VANTREL_WINE_LOCALE (ru_RU.UTF-8: 1251).
export LC_ALL=${VANTREL_WINE_LOCALE:-C.UTF-8}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait || true
      touch "$WINEPREFIX/.vantrel-ready"
    fi
  ) 9>"$build_dir/wineprefix.lock"
fi
exec wine "$@"

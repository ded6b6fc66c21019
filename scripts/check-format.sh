#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# under the root .clang-format (braces on every body included). The version
# is pinned: another clang-format may lay the same code out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-16
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check-format.sh: $format is missing; scripts/install-deps.sh installs it" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! "$format" --dry-run -Werror "${files[@]}"; then
  echo "check-format.sh: the files above differ from .clang-format; run: $format -i FILE..." >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files follow .clang-format"

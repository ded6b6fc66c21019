#!/usr/bin/env bash
# Checks the shipped DLL and its package as a player's game would meet them:
# a 32-bit PE, exactly the two undecorated entry points, imports only from
# DLLs that every Windows has, a version resource, and an archive whose root
# is the game's Data folder. The DLL inside the archive is checked as well as
# the one in the build folder.
set -uo pipefail

if [ $# -ne 7 ]; then
  echo "CheckPluginDll.sh: usage: CheckPluginDll.sh OBJDUMP UNZIP DLL ZIP NAME VERSION SCRATCH_DIR" >&2
  exit 2
fi
objdump=$1 unzip=$2 dll=$3 zip=$4 name=$5 version=$6 scratch=$7

failures=0
fail() {
  echo "CheckPluginDll.sh: $*" >&2
  failures=$((failures + 1))
}

for file in "$dll" "$zip"; do
  if [ ! -f "$file" ]; then
    echo "CheckPluginDll.sh: $file: no such file" >&2
    exit 2
  fi
done

check_dll() {
  local dll=$1 header private exports imports import signature fileVersion productVersion

  header=$("$objdump" -f "$dll") || { fail "$dll: objdump -f failed"; return; }
  grep -q 'file format pei-i386' <<<"$header" || fail "$dll: not a 32-bit PE image: $header"
  grep -q 'architecture: i386' <<<"$header" || fail "$dll: machine is not i386: $header"

  private=$("$objdump" -p "$dll") || { fail "$dll: objdump -p failed"; return; }

  # The name pointer table lists every exported name, one per line: "[   0] NAME".
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$private" |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
  [ "$exports" = "SKSEPlugin_Load SKSEPlugin_Query " ] ||
    fail "$dll: exports are '$exports', expected exactly SKSEPlugin_Load SKSEPlugin_Query"

  # A missing runtime DLL is the commonest reason a plug-in fails to load.
  imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private" | sort -u)
  [ -n "$imports" ] || fail "$dll: no import table found"
  while read -r import; do
    [ -z "$import" ] && continue
    case "${import,,}" in
      kernel32.dll | msvcrt.dll) ;;
      *) fail "$dll: imports from $import, which is not a system DLL on the allow-list" ;;
    esac
  done <<<"$imports"

  # Resource type 16 (0x10) is RT_VERSION.
  sed -n '/^The .rsrc Resource Directory section:/,/^[0-9a-f]* *Name Table/p' <<<"$private" |
    grep -q 'Entry: ID: 0x000010' || fail "$dll: no version resource"

  # The fixed part follows its signature 0xFEEF04BD: the struct version, then
  # file and product version as two DWORDs each, whose high word is the more
  # significant and comes second in the file. "3,0,0,0" reads as 0 3 0 0.
  signature=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$dll" | head -1 | cut -d: -f1)
  if [ -z "$signature" ]; then
    fail "$dll: no fixed version information"
  else
    fileVersion=$(od -An -tu2 -j $((signature + 8)) -N 8 "$dll" | tr -s ' ' | sed 's/^ //')
    productVersion=$(od -An -tu2 -j $((signature + 16)) -N 8 "$dll" | tr -s ' ' | sed 's/^ //')
    [ "$fileVersion" = "0 $version 0 0" ] ||
      fail "$dll: FILEVERSION words are '$fileVersion', expected $version,0,0,0"
    [ "$productVersion" = "0 $version 0 0" ] ||
      fail "$dll: PRODUCTVERSION words are '$productVersion', expected $version,0,0,0"
  fi

  # The string table is UTF-16: each key is followed by its value.
  local strings_utf16 pair key expected actual
  strings_utf16=$(strings -el -n 1 "$dll")
  value_of() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' <<<"$strings_utf16"; }
  for pair in "ProductName=$name" "OriginalFilename=$name.dll" "FileVersion=$version" \
              "ProductVersion=$version"; do
    key=${pair%%=*} expected=${pair#*=}
    actual=$(value_of "$key")
    [ "$actual" = "$expected" ] || fail "$dll: version resource $key is '$actual', expected '$expected'"
  done
  [ -n "$(value_of FileDescription)" ] || fail "$dll: version resource has no FileDescription"

  echo "CheckPluginDll.sh: $dll: i386; exports $exports; imports $(tr '\n' ' ' <<<"$imports")"
}

check_dll "$dll"

listing=$("$unzip" -Z1 "$zip" | sort | tr '\n' ' ') || { echo "CheckPluginDll.sh: $zip: unzip failed" >&2; exit 2; }
expected="SKSE/Plugins/Vantrel.cfg SKSE/Plugins/$name.dll "
if [ "$listing" = "$expected" ]; then
  echo "CheckPluginDll.sh: $zip: $listing"
  rm -rf "$scratch" && mkdir -p "$scratch" &&
    "$unzip" -q "$zip" "SKSE/Plugins/$name.dll" -d "$scratch" ||
    { echo "CheckPluginDll.sh: $zip: cannot unpack into $scratch" >&2; exit 2; }
  check_dll "$scratch/SKSE/Plugins/$name.dll"
else
  fail "$zip: holds '$listing', expected '$expected'"
fi

if [ "$failures" -ne 0 ]; then
  echo "CheckPluginDll.sh: $failures check(s) failed" >&2
  exit 1
fi

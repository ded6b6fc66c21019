#!/usr/bin/env bash
# Checks the shipped DLL and its package as a player's game would meet them:
# a 32-bit PE, exactly the two undecorated entry points, exactly the imports
# of the allow list, no TLS directory and no constructor or destructor table
# entries (nothing of a runtime's start-up), a version resource, a size bound
# on the packaged DLL, and an archive whose root is the game's Data folder,
# with the players' readme and the licence (CRLF) beside SKSE (the readme's
# text: plugin_package_readme), and the physics hook's shape
# (CheckHookShape.sh).
# The DLL inside the archive is checked as well as the one in the build
# folder; the tables that need symbols are read from the build folder's.
set -uo pipefail

if [ $# -ne 13 ]; then
  echo "CheckPluginDll.sh: usage: CheckPluginDll.sh OBJDUMP NM UNZIP DLL ZIP NAME VERSION" \
       "IMPORT_ALLOW_LIST MAX_PACKAGED_BYTES SCRATCH_DIR LICENSE COMPANY COPYRIGHT" >&2
  exit 2
fi
objdump=$1 nm=$2 unzip=$3 dll=$4 zip=$5 name=$6 version=$7 allowList=$8 maxBytes=$9 scratch=${10}
licence=${11} company=${12} copyright=${13}

failures=0
fail() {
  echo "CheckPluginDll.sh: $*" >&2
  failures=$((failures + 1))
}

for file in "$dll" "$zip" "$allowList" "$licence"; do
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

  # A missing runtime DLL, or a function the oldest supported Windows lacks,
  # is the commonest reason a plug-in fails to load. Each "DLL Name:" line
  # starts a table whose rows after the column heading are "vma hint name".
  imports=$(awk '/^[[:space:]]*DLL Name: / { lib = $3; inTable = 0; next }
                 lib != "" && /Member-Name/ { inTable = 1; next }
                 inTable && NF == 0 { lib = ""; inTable = 0; next }
                 inTable && NF >= 3 { print lib "!" $3 }' <<<"$private" | LC_ALL=C sort)
  expectedImports=$(grep -v '^#' "$allowList" | grep -v '^$' | LC_ALL=C sort)
  if [ "$imports" != "$expectedImports" ]; then
    fail "$dll: imports differ from $allowList (< allow list, > DLL):"$'\n'"$(diff \
      <(echo "$expectedImports") <(echo "$imports") | grep '^[<>]')"
  fi

  # Thread-local storage in a module makes DisableThreadLibraryCalls fail and
  # its callbacks run on every thread of the host.
  grep -Eq '^Entry 9 0+ 0+ ' <<<"$private" || fail "$dll: has a TLS directory: $(grep '^Entry 9' <<<"$private")"
  local sections
  sections=$("$objdump" -h "$dll" | awk '$1 ~ /^[0-9]+$/ { print $2 }' | tr '\n' ' ')
  case " $sections " in
    *" .tls "* | *" .ctors "* | *" .dtors "* | *" .init_array "* | *" .CRT "*)
      fail "$dll: has a section of a runtime's start-up: $sections" ;;
  esac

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
              "ProductVersion=$version" "CompanyName=$company" "LegalCopyright=$copyright"; do
    key=${pair%%=*} expected=${pair#*=}
    actual=$(value_of "$key")
    [ "$actual" = "$expected" ] || fail "$dll: version resource $key is '$actual', expected '$expected'"
  done
  [ -n "$(value_of FileDescription)" ] || fail "$dll: version resource has no FileDescription"

  echo "CheckPluginDll.sh: $dll: i386; exports $exports; imports $(tr '\n' ' ' <<<"$imports")"
}

# The linker puts the constructor and destructor tables inside .text, each a
# -1, its entries, then a 0: an empty table is the two words ffffffff 00000000.
# Nothing runs them in a DLL without the runtime's start-up, so any entry
# would be code that silently never runs. The entry point must be our own.
check_start_up() {
  local dll=$1 symbols list address words entry imageBase
  symbols=$("$nm" "$dll") || { fail "$dll: nm failed"; return; }
  for list in ___CTOR_LIST__ ___DTOR_LIST__; do
    address=$(awk -v name="$list" '$3 == name { print $1 }' <<<"$symbols")
    if [ -z "$address" ]; then
      fail "$dll: no $list symbol to check"
      continue
    fi
    words=$("$objdump" -s --start-address=0x$address --stop-address=$((0x$address + 8)) "$dll" |
      awk '/^ [0-9a-f]+ / { print $2, $3 }')
    [ "$words" = "ffffffff 00000000" ] || fail "$dll: $list is not empty: $words"
  done
  entry=$(awk '$1 == "AddressOfEntryPoint" { print $2 }' <<<"$("$objdump" -p "$dll")")
  imageBase=$(awk '$1 == "ImageBase" { print $2 }' <<<"$("$objdump" -p "$dll")")
  address=$(awk '$3 == "_DllEntry@12" { print $1 }' <<<"$symbols")
  [ -n "$address" ] && [ $((0x$imageBase + 0x$entry)) -eq $((0x$address)) ] ||
    fail "$dll: the entry point 0x$entry is not DllEntry (0x$address)"
}

check_dll "$dll"
check_start_up "$dll"
bash "$(dirname "$0")/CheckHookShape.sh" "$objdump" "$dll" || fail "$dll: the physics hook breaks its shape (above)"

listing=$("$unzip" -Z1 "$zip" | sort | tr '\n' ' ') || { echo "CheckPluginDll.sh: $zip: unzip failed" >&2; exit 2; }
expected="SKSE/Plugins/Vantrel.cfg SKSE/Plugins/$name.dll $name-LICENSE.txt $name-README.txt "
if [ "$listing" = "$expected" ]; then
  echo "CheckPluginDll.sh: $zip: $listing"
  rm -rf "$scratch" && mkdir -p "$scratch" &&
    "$unzip" -q "$zip" "SKSE/Plugins/$name.dll" -d "$scratch" ||
    { echo "CheckPluginDll.sh: $zip: cannot unpack into $scratch" >&2; exit 2; }
  check_dll "$scratch/SKSE/Plugins/$name.dll"
  cmp -s <("$unzip" -p "$zip" "$name-LICENSE.txt") <(sed 's/$/\r/' "$licence") ||
    fail "$zip: $name-LICENSE.txt is not $licence with CRLF line ends"
  bytes=$(stat -c %s "$scratch/SKSE/Plugins/$name.dll")
  if [ "$bytes" -gt "$maxBytes" ]; then
    fail "$zip: the packaged DLL has $bytes bytes, more than the bound of $maxBytes"
  else
    echo "CheckPluginDll.sh: packaged $name.dll: $bytes bytes (bound $maxBytes)"
  fi
else
  fail "$zip: holds '$listing', expected '$expected'"
fi

if [ "$failures" -ne 0 ]; then
  echo "CheckPluginDll.sh: $failures check(s) failed" >&2
  exit 1
fi

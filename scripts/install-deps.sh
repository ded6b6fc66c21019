#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vantrel need, and only
# those that are missing. Safe to run any number of times.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib clang libclang-rt-14-dev clang-format-16
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-i686-win32 # the shipped checker's compiler: the win32 thread model
  gcc-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 # a 64-bit DLL for the checker's tests
  git # the build stamps the shipped files with the commit's time
  googletest valgrind libc6-dbg:i386 libfast-float-dev
  wine wine32:i386
  libzydis-dev
  unzip file python3
  xvfb # a display for Wine's console window, which a test reads
  locales # a Russian locale for Wine, which then plays a Windows of code page 1251
)

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps.sh: not root and sudo is missing; install these as root: ${packages[*]}" >&2
  exit 1
fi

# Wine's 32-bit half comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps.sh: adding the i386 architecture for wine32"
  "${sudo[@]}" dpkg --add-architecture i386
  need_update=1
fi

# A name without an architecture means the machine's own (or "all"); with
# the i386 half of a library installed too, dpkg lists both.
native=$(dpkg --print-architecture)
installed() {
  case "$1" in
    *:*) dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed ;;
    *) dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$1" 2>/dev/null |
         grep -qE "^installed ($native|all)$" ;;
  esac
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps.sh: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale's language, and reads file
# names in the locale's encoding only when the locale is there.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "install-deps.sh: generating the ru_RU.UTF-8 locale"
  "${sudo[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen
fi

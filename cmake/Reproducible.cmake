# One commit builds one set of bytes, from any folder, at any time, in any
# time zone: so anyone can check that an upload is what its commit builds,
# and rebuild a release's unstripped DLL to read a crash offset.
#
# VANTREL_SOURCE_DATE_EPOCH is the time stamped into the PE headers (the
# linker's and strip's, which stamps the header anew) and into the archives'
# entries: SOURCE_DATE_EPOCH when the builder sets it, else the time of the
# commit checked out.
if(VANTREL_SOURCE_DATE_EPOCH)
  # Given on the command line: the checker's sub-build gets the stamp of the
  # build that starts it.
  set(_vantrel_epoch_from "VANTREL_SOURCE_DATE_EPOCH")
elseif(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VANTREL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(_vantrel_epoch_from "SOURCE_DATE_EPOCH")
else()
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                    RESULT_VARIABLE _vantrel_git_status OUTPUT_VARIABLE VANTREL_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A new commit configures again, so the stamps follow it.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse
                            --path-format=absolute --git-path logs/HEAD
                    OUTPUT_VARIABLE _vantrel_git_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${_vantrel_git_log}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vantrel_git_log}")
    endif()
  endif()
  set(_vantrel_epoch_from "the commit's time")
endif()
if(NOT VANTREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The build stamps its files with the commit's time: this source tree is no "
    "git checkout, so set SOURCE_DATE_EPOCH to that time in seconds since 1970 "
    "(git log -1 --format=%ct), got '${VANTREL_SOURCE_DATE_EPOCH}'")
endif()
message(STATUS "Time stamped into the shipped files: ${VANTREL_SOURCE_DATE_EPOCH} (${_vantrel_epoch_from})")

# Every link runs under the stamp; ld writes it as the PE TimeDateStamp.
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${VANTREL_SOURCE_DATE_EPOCH}")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
# strip, run the same way.
set(VANTREL_STRIP "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${VANTREL_SOURCE_DATE_EPOCH}"
    "${CMAKE_STRIP}")

# The debug information and __FILE__ name the source and build folders
# by fixed names. GCC tries the last map first: the build folder may lie
# inside the source folder.
# Every target of ours gets them with the project's options.
target_compile_options(vantrel_options INTERFACE
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=vantrel"
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}=vantrel-build")

# The Debian packages of the toolchain that made the shipped files, and the
# Python and zlib that pack the archives: the same versions make the same
# bytes. Written into the build folder, the configure output and the tools
# archive's third-party text.
set(VANTREL_TOOLCHAIN_PACKAGES_FILE "${PROJECT_BINARY_DIR}/toolchain-packages.txt")
if(WIN32)
  set(_vantrel_toolchain_packages
    binutils-mingw-w64-i686 gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-win32
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix mingw-w64-i686-dev)
  find_program(VANTREL_DPKG_QUERY dpkg-query)
  if(NOT VANTREL_DPKG_QUERY)
    message(FATAL_ERROR "dpkg-query is missing: the build records the Debian packages of its "
                        "toolchain (${_vantrel_toolchain_packages})")
  endif()
  execute_process(COMMAND "${VANTREL_DPKG_QUERY}" -W "-f=\${Package} \${Version}\\n"
                          ${_vantrel_toolchain_packages}
                  RESULT_VARIABLE _vantrel_dpkg_status OUTPUT_VARIABLE _vantrel_versions
                  ERROR_VARIABLE _vantrel_dpkg_error)
  if(NOT _vantrel_dpkg_status EQUAL 0)
    message(FATAL_ERROR "dpkg-query cannot name the toolchain's packages: ${_vantrel_dpkg_error}"
                        "scripts/install-deps.sh installs them")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c
                          "import sys, zlib; print('Python', sys.version.split()[0], '(packs the archives), zlib', zlib.ZLIB_RUNTIME_VERSION)"
                  RESULT_VARIABLE _vantrel_python_status OUTPUT_VARIABLE _vantrel_python)
  if(NOT _vantrel_python_status EQUAL 0)
    message(FATAL_ERROR "${Python3_EXECUTABLE} cannot say its version and its zlib's")
  endif()
  string(APPEND _vantrel_versions "${_vantrel_python}")
  file(WRITE "${VANTREL_TOOLCHAIN_PACKAGES_FILE}.new" "${_vantrel_versions}")
  file(COPY_FILE "${VANTREL_TOOLCHAIN_PACKAGES_FILE}.new" "${VANTREL_TOOLCHAIN_PACKAGES_FILE}"
       ONLY_IF_DIFFERENT)
  file(REMOVE "${VANTREL_TOOLCHAIN_PACKAGES_FILE}.new")
  string(STRIP "${_vantrel_versions}" _vantrel_versions)
  string(REPLACE "\n" ", " _vantrel_versions "${_vantrel_versions}")
  message(STATUS "Toolchain: ${_vantrel_versions}")
endif()

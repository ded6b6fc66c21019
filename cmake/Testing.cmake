# How the tests are built and declared.

# GoogleTest is built from Debian's source package for each configuration: the
# installed library is 64-bit only.
set(VANTREL_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${VANTREL_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest source not found at ${VANTREL_GOOGLETEST_SOURCE}: run scripts/install-deps.sh")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory("${VANTREL_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# vantrel_add_test(NAME SOURCES src... [LIBRARIES lib...])
# One GoogleTest program, registered with CTest as one test. Under the
# windows-x86 configuration CTest runs it through Wine (the cross-compiling
# emulator), exactly like a native test.
function(vantrel_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vantrel_options GTest::gmock vantrel_test_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
endfunction()

# vantrel_program_test(NAME PROGRAM program EXIT status [ARGS arg...] [OPTION value]...)
# Runs a program once through testing/RunProgram.cmake, as its user would
# (through Wine under the Windows configuration), and checks its exit status
# and output; each OPTION is one of that script's, which it describes.
function(vantrel_program_test name)
  set(keys PROGRAM WORKING_DIRECTORY EXIT STDOUT_FILE STDOUT_MATCH STDOUT_LACKS STDERR_MATCH
           LINE_CHECK SVG_FILE SVG_LEGEND SVG_CHECK SCRATCH_FROM SCRATCH_FILE TREE RUN_IN START_IN
           STAND_INS DOCUMENTS LOCAL_APPDATA WINE_HOME LOG_AGE LOCALE)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "${keys}" "ARGS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantrel_program_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  list(JOIN arg_ARGS "|" args)
  set(options "-DARGS=${args}" "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  foreach(key IN LISTS keys)
    if(DEFINED arg_${key})
      # A value is one argument, a regular expression's ";" included.
      string(REPLACE ";" "\\;" value "${arg_${key}}")
      list(APPEND options "-D${key}=${value}")
    endif()
  endforeach()
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" ${options} -P "${PROJECT_SOURCE_DIR}/testing/RunProgram.cmake")
endfunction()

# Paths of the build handed to Windows test programs, as compiled-in strings.
# Wine maps the root of the Unix file system to drive Z:, so "Z:" in front of
# an absolute Unix path gives a full Windows path the program can open
# whatever its current folder (the Windows file API takes forward slashes).
# path may hold generator expressions such as $<TARGET_FILE:...>.
function(vantrel_wine_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

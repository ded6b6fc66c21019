# What the shipped DLL and checker say of themselves in their version
# resources, and the archives in their licence text.
#
# The version resource holds the version as four numbers: VANTREL_RC_VERSION
# ("3,0,0,0"). The description record carries it as one 32-bit number.
if(NOT VANTREL_VERSION MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cmake/ShippedIdentity.cmake: VANTREL_VERSION (set in the top-level "
                      "CMakeLists.txt) must be a whole number, got '${VANTREL_VERSION}'")
endif()
set(VANTREL_RC_VERSION "${VANTREL_VERSION},0,0,0")

# The licence's name and holder are written once, in LICENSE:
# VANTREL_LICENCE ("MIT License"), VANTREL_COPYRIGHT_HOLDER ("the Vantrel
# authors") and VANTREL_COPYRIGHT (the whole copyright line).
function(vantrel_read_licence file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(STRINGS "${file}" lines LIMIT_COUNT 3)
  list(GET lines 0 licence)
  list(FILTER lines INCLUDE REGEX "^Copyright \\(c\\) [0-9]+ ")
  if(NOT licence MATCHES " License$" OR NOT lines)
    message(FATAL_ERROR "${file}: the build reads the licence's name from line 1 (\"... License\") "
                        "and its holder from line 3 (\"Copyright (c) YEAR HOLDER\")")
  endif()
  string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" holder "${lines}")
  set(VANTREL_LICENCE "${licence}" PARENT_SCOPE)
  set(VANTREL_COPYRIGHT_HOLDER "${holder}" PARENT_SCOPE)
  set(VANTREL_COPYRIGHT "${lines}" PARENT_SCOPE)
endfunction()

vantrel_read_licence("${PROJECT_SOURCE_DIR}/LICENSE")

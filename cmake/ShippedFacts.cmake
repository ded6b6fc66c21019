# What the shipped files say that is written once elsewhere: the DLL's and
# the checker's version resources, the archives' licence text, and the four
# defaults of the shipped settings file.
#
# The version resource holds the version as four numbers: VANTREL_RC_VERSION
# ("3,0,0,0"). The description record carries it as one 32-bit number.
if(NOT VANTREL_VERSION MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cmake/ShippedFacts.cmake: VANTREL_VERSION (set in the top-level "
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

# The four default speeds are defined once, in settings/GlideSettings.h. The
# build reads them from there for what shows them as text: the shipped
# settings file and the checker's expected output. For each key this sets
# VANTREL_DEFAULT_<key> to the value as a settings file writes it ("5.1",
# "10") and VANTREL_DEFAULT_<key>_REGEX to the same text matched literally.
function(vantrel_read_glide_defaults header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  file(READ "${header}" text)
  foreach(key Forward_Speed Falling_Speed LiftUp_Speed LiftDown_Speed)
    if(NOT text MATCHES "float ${key} = (-?[0-9]+)(\\.[0-9]*)?f?;")
      message(FATAL_ERROR "${header}: no default found for ${key}: the build reads each "
        "default from a line of the form 'float ${key} = 2.5f;'")
    endif()
    set(whole "${CMAKE_MATCH_1}")
    # 10.0f is written 10, 5.10f 5.1: a settings file spells a number shortest.
    string(REGEX REPLACE "0+$" "" fraction "${CMAKE_MATCH_2}")
    if(fraction STREQUAL ".")
      set(fraction "")
    endif()
    string(REPLACE "." "\\." regex "${whole}${fraction}")
    set(VANTREL_DEFAULT_${key} "${whole}${fraction}" PARENT_SCOPE)
    set(VANTREL_DEFAULT_${key}_REGEX "${regex}" PARENT_SCOPE)
  endforeach()
endfunction()

vantrel_read_glide_defaults("${PROJECT_SOURCE_DIR}/settings/GlideSettings.h")

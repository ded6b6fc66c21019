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
        "default from a line of the form 'float ${key} = 5.1f;'")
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

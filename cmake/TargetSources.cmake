# vantrel_target_sources(TARGET OUT): the sources of a library target of this
# tree as absolute paths, for a target that compiles them once more with flags
# of its own (the DLL without the runtime, the fuzzers with coverage).
function(vantrel_target_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE path)
    list(APPEND paths "${path}")
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

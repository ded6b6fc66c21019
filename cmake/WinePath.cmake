# Paths of the build handed to Windows test programs, as compiled-in strings.
# Wine maps the root of the Unix file system to drive Z:, so "Z:" in front of
# an absolute Unix path gives a full Windows path the program can open
# whatever its current folder (the Windows file API takes forward slashes).
# path may hold generator expressions such as $<TARGET_FILE:...>.
function(vantrel_wine_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

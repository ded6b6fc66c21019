# Every target of ours links this interface library to get the project's
# warning set and floating-point rules.
add_library(vantrel_options INTERFACE)
target_compile_options(vantrel_options INTERFACE
  -Wall -Wextra -Wpedantic
  # The glide arithmetic must round every operation to single precision:
  # no fused multiply-add, no fast-math.
  -ffp-contract=off)
if(VANTREL_WERROR)
  target_compile_options(vantrel_options INTERFACE -Werror)
endif()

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

# The tools archive holds exactly the files a player needs, at its root (the
# readme's text: vantrel_tools_package_readme).
#   -DPACKAGE=archive.zip -DEXPECTED=name|name|...
if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "${PACKAGE} is missing: build the vantrel_tools_package target")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${PACKAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE listing)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PACKAGE}: cannot list it (${status})")
endif()
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" files "${listing}")
list(SORT files)
string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "${PACKAGE} holds [${files}], expected [${expected}]")
endif()

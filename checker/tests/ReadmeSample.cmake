# The sample report on the players' page (and so in the tools archive's
# readme) is the checker's real output: takes the sample file and its report
# from the page, writes the file to WORKING_DIRECTORY/Vantrel.cfg and runs
# the tests' program runner to compare.
#
#   -DREADME=docs/players.md -DPROGRAM=... -DEMULATOR=... -DWORKING_DIRECTORY=dir
#   -DLINE_CHECK=CheckWidth.py -DRUN_PROGRAM=testing/RunProgram.cmake
file(READ "${README}" readme)
string(REGEX MATCH "For this file\n\n```\n([^`]*)```" sample "${readme}")
set(sample "${CMAKE_MATCH_1}")
string(REGEX MATCH "`vantrel-cfg check Vantrel.cfg` prints:\n\n```\n([^`]*)```" report "${readme}")
set(report "${CMAKE_MATCH_1}")
if(sample STREQUAL "" OR report STREQUAL "")
  message(FATAL_ERROR "no sample file and report found in ${README}")
endif()
file(REMOVE_RECURSE "${WORKING_DIRECTORY}")
file(WRITE "${WORKING_DIRECTORY}/Vantrel.cfg" "${sample}")
file(WRITE "${WORKING_DIRECTORY}/../readme-report.txt" "${report}")
set(ARGS "check|Vantrel.cfg")
set(EXIT 1)
set(STDOUT_FILE "${WORKING_DIRECTORY}/../readme-report.txt")
include("${RUN_PROGRAM}")

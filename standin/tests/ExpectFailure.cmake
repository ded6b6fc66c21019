# Runs a program and passes only if it exits non-zero and its error output
# contains EXPECTED. Used for the stand-in's messages on bad input.
#   cmake -DPROGRAM=... -DARGS=a;b -DWORKDIR=... -DEXPECTED=... -P ExpectFailure.cmake
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND ${PROGRAM} ${ARGS}
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "expected a failure, got exit code 0\nstdout:\n${out}\nstderr:\n${err}")
endif()
string(FIND "${err}" "${EXPECTED}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "exit code ${result}, but the error output lacks \"${EXPECTED}\":\n${err}")
endif()
message(STATUS "exit code ${result}: ${err}")

# Runs the test entries that need vv_nopidfd where the kernel takes no system-call filter: each
# must be skipped, saying why, and none may fail. The entries are read from a copy of the test
# list, so that this run's records stay apart from those of the run that started it.
# Run with -DNOFILTERS=<vv_nofilters> -DTESTS=<the CTestTestfile.cmake that lists them>
# -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${TESTS} ${WORK}/CTestTestfile.cmake)

execute_process(COMMAND ${NOFILTERS} ${CMAKE_CTEST_COMMAND} --test-dir ${WORK} --output-on-failure -V
                        -R "^WithoutProcessDescriptors\\."
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(rc EQUAL 125)
  # Where this kernel takes no filter either, vv_nofilters cannot make the world it stands for.
  message("${err}")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the entries failed where no filter can be had (exit ${rc}):\n${out}${err}")
endif()
string(REGEX MATCHALL "\\*\\*\\*Skipped" skipped "${out}")
list(LENGTH skipped count)
if(count LESS 2 OR NOT out MATCHES "vv_nopidfd: skipped: the kernel refused the system-call filter")
  message(FATAL_ERROR "expected every entry skipped, saying why:\n${out}${err}")
endif()

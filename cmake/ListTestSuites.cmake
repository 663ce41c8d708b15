# Run after a test program is linked (zandrel_tests): lists its tests and
# writes the CTest file that runs them a suite to a process.
#
# Started a process a test, the programs spent most of their run starting
# Qt and tearing it down again; a suite shares one start, as in a developer's
# own run of the whole program, and a failure still names its test in the
# output. The cost of a suite lets a parallel run start the long ones first:
# in tenths of a second, the time SECONDS_FILE gives a suite that took long
# (tests/test-seconds), else its count of tests, which take about a tenth of
# a second each.
#
# cmake -D PROGRAM=<test program> -D OUTPUT=<ctest file> -D WORKING_DIRECTORY=<dir>
#       -D TIMEOUT=<seconds a suite may take> [-D SECONDS_FILE=<file>] -P ListTestSuites.cmake
foreach(variable PROGRAM OUTPUT WORKING_DIRECTORY TIMEOUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ListTestSuites.cmake needs -D ${variable}=...")
  endif()
endforeach()

# "<test> <seconds>" a line; "#" starts a comment.
if(SECONDS_FILE)
  file(STRINGS "${SECONDS_FILE}" timed REGEX "^[^#]")
  foreach(line IN LISTS timed)
    if(line MATCHES "^([^ ]+) +([0-9]+)$")
      math(EXPR seconds_${CMAKE_MATCH_1} "${CMAKE_MATCH_2} * 10")
    endif()
  endforeach()
endif()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# The listing names a suite on a line of its own ("Suite." or, for
# parameterised and typed suites, "Prefix/Suite." and "Suite/0.  # TypeParam
# = ...") and its tests indented below it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    # Tests gtest leaves out unless asked do not count.
    if(NOT test MATCHES "^DISABLED_")
      math(EXPR count_${suite} "${count_${suite}} + 1")
      list(APPEND tests_${suite} "${test}")
    endif()
  endif()
endforeach()

get_filename_component(program_name "${PROGRAM}" NAME)
set(script "# Written by ListTestSuites.cmake from ${program_name} --gtest_list_tests\n")
foreach(suite IN LISTS suites)
  if(suite MATCHES "^DISABLED_" OR count_${suite} EQUAL 0)
    continue()
  endif()
  # The replays of the fuzz targets' corpora and past crashes, one test a
  # target named after it ("FuzzReplay.listing"), so that `ctest -L fuzz`
  # runs and lists every target's in any build.
  if(suite STREQUAL "FuzzReplay")
    foreach(test IN LISTS tests_${suite})
      string(APPEND script
        "add_test([=[${suite}.${test}]=] [==[${PROGRAM}]==] [=[--gtest_filter=${suite}.${test}]=])\n"
        "set_tests_properties([=[${suite}.${test}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${TIMEOUT} LABELS fuzz)\n")
    endforeach()
    continue()
  endif()
  if(DEFINED seconds_${suite})
    set(cost ${seconds_${suite}})
  else()
    set(cost ${count_${suite}})
  endif()
  string(APPEND script
    "add_test([=[${suite}]=] [==[${PROGRAM}]==] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${TIMEOUT} COST ${cost})\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")

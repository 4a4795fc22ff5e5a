# Run by ctest (through a test program's include file, see tests/suites.cmake) when the program is
# newer than its list of entries: asks the program for its tests and writes one ctest entry per
# suite, which runs the whole suite in one process. A suite named in ONE_PER_TEST gets one entry
# per test instead: its tests each run for a long time, and as entries of their own they spread
# over ctest's parallel runs. Suites matching EXCLUDE get no entry.
#
# Starting a sanitizer-built test program costs far more than most of its tests take (loading,
# the sanitizers' set-up and leak scan, the registration of every test of the program), and many
# starts side by side slow each other down; one start per suite keeps that cost small.
#
#   cmake -D TEST_EXECUTABLE=... -D TEST_EXECUTOR=... -D CTEST_FILE=... -D EXCLUDE=<regex>
#         -D ONE_PER_TEST=<suites> -D TEST_PROPERTIES=<name;value;...> -D LIST_TIMEOUT=<s>
#         -P suite_entries.cmake
cmake_minimum_required(VERSION 3.25)

function(blattix_write_suite_entries)
  execute_process(COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
                  TIMEOUT ${LIST_TIMEOUT}
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE listing_errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Die Liste der Tests von ${TEST_EXECUTABLE} ließ sich nicht holen "
                        "(Ergebnis: ${status}):\n${listing}\n${listing_errors}")
  endif()

  # The listing: a suite's line ("Suite." and maybe a comment on the type), then its tests, each
  # indented by two blanks (and maybe a comment on its parameter). Semicolons in the comments
  # would split the lines as a CMake list.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  # The executor and its arguments, each as a bracket argument of add_test.
  set(command "")
  foreach(part IN LISTS TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}")
    string(APPEND command " [==[${part}]==]")
  endforeach()
  set(properties "")
  foreach(part IN LISTS TEST_PROPERTIES)
    string(APPEND properties " [==[${part}]==]")
  endforeach()

  set(content "")
  # Adds the entry `name`, which runs the tests that `filter` chooses, with the given properties
  # and `more` after them (written as they stand).
  macro(add_entry name filter more)
    string(APPEND content "add_test([==[${name}]==]${command} [==[--gtest_filter=${filter}]==])\n"
                          "set_tests_properties([==[${name}]==] PROPERTIES${properties}${more})\n")
  endmacro()

  set(suite "")
  set(suite_runs_tests FALSE)
  # Adds the entry of the suite read so far, if it is one entry.
  macro(close_suite)
    if(suite_runs_tests AND NOT suite IN_LIST ONE_PER_TEST)
      add_entry("${suite}" "${suite}.*" "")
    endif()
  endmacro()

  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      close_suite()
      set(suite "${CMAKE_MATCH_1}")
      set(suite_runs_tests FALSE)
      if(suite MATCHES "${EXCLUDE}" OR suite MATCHES "^DISABLED_|/DISABLED_")
        set(suite "")
      endif()
    elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
      set(test "${CMAKE_MATCH_1}")
      if(test MATCHES "^DISABLED_")
        continue()
      endif()
      set(suite_runs_tests TRUE)
      if(suite IN_LIST ONE_PER_TEST)
        # Long tests first: ctest starts the entries of higher cost first (where it has not
        # measured them yet).
        add_entry("${suite}.${test}" "${suite}.${test}" " COST 1000")
      endif()
    endif()
  endforeach()
  close_suite()

  file(WRITE "${CTEST_FILE}" "${content}")
endfunction()

blattix_write_suite_entries()

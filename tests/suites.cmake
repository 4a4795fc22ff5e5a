# blattix_add_suites(<target> EXCLUDE <regex> ONE_PER_TEST <suites...> LIST_TIMEOUT <s>
#                    PROPERTIES <name> <value> ...)
# Gives ctest one entry per suite of the test program <target> (one per test for the suites
# named in ONE_PER_TEST), run through the target's CROSSCOMPILING_EMULATOR. The entries are
# made when ctest starts and the program is newer than its list (support/suite_entries.cmake):
# the program lists its own tests, so a test added to a source needs no change here.
set(BLATTIX_SUITE_ENTRIES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/support/suite_entries.cmake")

function(blattix_add_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE;LIST_TIMEOUT" "ONE_PER_TEST;PROPERTIES")
  get_target_property(executor ${target} CROSSCOMPILING_EMULATOR)
  if(NOT executor)
    set(executor "")
  endif()
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${entries}]==] OR\n"
    "     NOT [==[${entries}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${entries}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    execute_process(COMMAND [==[${CMAKE_COMMAND}]==]\n"
    "      [==[-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>]==]\n"
    "      [==[-DTEST_EXECUTOR=${executor}]==]\n"
    "      [==[-DCTEST_FILE=${entries}]==]\n"
    "      [==[-DEXCLUDE=${arg_EXCLUDE}]==]\n"
    "      [==[-DONE_PER_TEST=${arg_ONE_PER_TEST}]==]\n"
    "      [==[-DTEST_PROPERTIES=${arg_PROPERTIES}]==]\n"
    "      [==[-DLIST_TIMEOUT=${arg_LIST_TIMEOUT}]==]\n"
    "      -P [==[${BLATTIX_SUITE_ENTRIES_SCRIPT}]==]\n"
    "      RESULT_VARIABLE status)\n"
    "    if(NOT status EQUAL 0)\n"
    "      add_test([==[${target}_NOT_LISTED]==] [==[${target}_NOT_LISTED]==])\n"
    "      return()\n"
    "    endif()\n"
    "  endif()\n"
    "  include([==[${entries}]==])\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Builds the fuzz targets with clang (a project of its own under tests/fuzz) and runs each one
# over its stored corpus as a ctest test: a regression run of seconds, so a fault once found
# stays fixed. Without clang++-14 the runs are left out with a notice. The fuzz project's flags
# are its own whatever the build type around it, so a second build tree (the optimised check of
# scripts/test) leaves it out with BLATTIX_FUZZ_CORPUS=OFF rather than build the same again.
option(BLATTIX_FUZZ_CORPUS "Build the fuzz targets (clang) and run each over its stored corpus" ON)
if(NOT BLATTIX_FUZZ_CORPUS)
  return()
endif()
find_program(BLATTIX_FUZZ_CXX NAMES clang++-14)
if(NOT BLATTIX_FUZZ_CXX)
  message(STATUS "clang++-14 not found: the fuzz corpus runs are left out")
  return()
endif()

include(ExternalProject)
set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
set(fuzz_build ${PROJECT_BINARY_DIR}/fuzz)
set(fuzz_args -DCMAKE_CXX_COMPILER=${BLATTIX_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
              -DBLATTIX_WERROR=${BLATTIX_WERROR})
if(CCACHE_PROGRAM)
  list(APPEND fuzz_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
ExternalProject_Add(blattix_fuzz
  SOURCE_DIR ${fuzz_dir}
  BINARY_DIR ${fuzz_build}
  CMAKE_ARGS ${fuzz_args}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

foreach(name dbf ntx shape ini servers makedatabase regsources profile controlfile editorfile)
  add_test(NAME fuzz_${name}_corpus
    COMMAND ${BLATTIX_OWN_HOME} env "ASAN_OPTIONS=detect_leaks=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            ${fuzz_build}/fuzz_${name} -runs=0 -timeout=10 ${fuzz_dir}/corpus/${name})
  set_tests_properties(fuzz_${name}_corpus PROPERTIES TIMEOUT 300)
endforeach()

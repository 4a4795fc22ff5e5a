# Shared build rules: warnings, sanitizers, one static library per source folder.

set(BLATTIX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(BLATTIX_WERROR)
  list(APPEND BLATTIX_WARNINGS -Werror)
endif()

if(BLATTIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(blattix_warnings target)
  target_compile_options(${target} PRIVATE ${BLATTIX_WARNINGS})
endfunction()

# blattix_false_report(<warning> <target> <source>...)
# Turns <warning> (a name as in -W<warning>) off in the given sources of <target> (paths from the
# top of the tree), for GCC 12 and in optimised builds only: for a false report of that
# compiler's optimiser, which the test build (Debug, -O1) does not give, so there every source
# keeps the warning. Called once the target exists (cmake/FalseReports.cmake); a target that is
# not built (tests off) is passed over.
function(blattix_false_report warning target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12
     OR CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 13 OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(target_sources ${target} SOURCES)
  foreach(source IN LISTS ARGN)
    set(path ${PROJECT_SOURCE_DIR}/${source})
    if(NOT path IN_LIST target_sources)
      message(FATAL_ERROR "blattix_false_report: ${source} is no source of ${target}")
    endif()
    set_property(SOURCE ${path} TARGET_DIRECTORY ${target} APPEND PROPERTY
                 COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Wno-${warning}>)
  endforeach()
endfunction()

# blattix_add_library(<name> <folder> [QT] [DEPS ...])
# Builds every .cpp below <folder> into the static library <name>. A folder that holds no
# source yet makes no library, so subsystems appear as their first file lands.
function(blattix_add_library name folder)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${folder}/${ex}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  blattix_warnings(${name})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# blattix_add_resources(<target>)
# Builds the program's own resources into <target> (the program, and the test support so that
# the tests find them too), found by name: bitmaps (":/bitmaps/<name>"), icons
# (":/icons/<name>") and cursors (":/cursors/<name>"). The pictures lie in data/, written by
# tools/resourcepng, which is built without them.
function(blattix_add_resources target)
  set(resources
    bitmaps/toolbar.png ID_TOOLBAR
    bitmaps/bmpfehler.png bmpFehler
    bitmaps/bmperfolg.png bmpErfolg
    bitmaps/bmphinweis.png bmpHinweis
    bitmaps/bmporvelin.png bmpOrvelin
    icons/icoapp_ui.png ICOAPP_UI
    cursors/curhand.png CURHAND)
  set(files)
  while(resources)
    list(POP_FRONT resources file name)
    get_filename_component(kind ${file} DIRECTORY)
    set(path ${PROJECT_SOURCE_DIR}/data/${file})
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES QT_RESOURCE_ALIAS ${kind}/${name})
    list(APPEND files ${path})
  endwhile()
  qt_add_resources(${target} blattix_resources PREFIX / BASE ${PROJECT_SOURCE_DIR}/data FILES ${files})
endfunction()

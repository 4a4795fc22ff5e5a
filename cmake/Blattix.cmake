# Shared build rules: warnings, sanitizers, one static library per source folder.

set(BLATTIX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# GCC 12's optimiser reports -Wrestrict inside libstdc++'s std::string (memcpy of an impossible
# size that "may overlap", wherever strings and literals are joined or replace() is inlined), where
# nothing can overlap: known false reports of that compiler (GCC bugs 105329 and 105651), which
# turn up in a new source with every new string expression. Off for GCC 12 only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND BLATTIX_WARNINGS -Wno-restrict)
endif()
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

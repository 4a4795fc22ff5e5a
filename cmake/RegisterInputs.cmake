# The compiled code that builds the register tables, for the stamp of scripts/register: the
# source converter as linked, and every library of the project that it or the program's
# maintenance mode is built from (the library that holds the maintenance mode, and what it links,
# directly or through another). The script hashes these files, so that every change to the code
# that makes the tables (a field's width in the definitions, the table engine, the text codec, a
# file or library that this code starts to use) changes the stamp, and a change to the program's
# windows does not. The libraries come from the build's own link lists, so no list here can fall
# behind. Written as <build>/register-inputs, one path a line, relative to the build folder.

# Appends to the list named `out` the project's libraries that `target` links, directly or through
# another (imported ones, such as Qt or PROJ, are no code of the project).
function(blattix_linked_libraries target out)
  set(found ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS links)
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    get_target_property(imported ${lib} IMPORTED)
    get_target_property(type ${lib} TYPE)
    if(imported OR NOT type MATCHES "^(STATIC|SHARED)_LIBRARY$" OR lib IN_LIST found)
      continue()
    endif()
    list(APPEND found ${lib})
    blattix_linked_libraries(${lib} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The library that holds the maintenance mode: the one built from its source file.
set(maintenance_source ${PROJECT_SOURCE_DIR}/src/core/maintenance/makedatabase.cpp)
set(maintenance_library)
foreach(lib IN LISTS BLATTIX_ALL_LIBS)
  get_target_property(lib_sources ${lib} SOURCES)
  if(maintenance_source IN_LIST lib_sources)
    set(maintenance_library ${lib})
  endif()
endforeach()
if(NOT maintenance_library OR NOT TARGET regconvert)
  message(FATAL_ERROR "RegisterInputs.cmake: the maintenance mode (${maintenance_source}) or regconvert is no longer "
                      "built where this file looks for them")
endif()

set(register_code regconvert ${maintenance_library})
blattix_linked_libraries(regconvert register_code)
blattix_linked_libraries(${maintenance_library} register_code)
set(register_inputs)
foreach(target IN LISTS register_code)
  string(APPEND register_inputs "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${PROJECT_BINARY_DIR}>\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/register-inputs CONTENT "${register_inputs}")

# `cmake --install <build> --prefix <prefix>`: the program in bin/, its own files (help pages,
# order form, demo control file) in share/blattix/, which is also the folder of the register
# (built there by root with scripts/register or the maintenance mode; the marker BLATTIX.AEF
# makes it the maintenance mode's target), the desktop entry in share/applications/ and the
# program's icon in the icon theme's folder. Every user reads what the install puts there,
# whatever root's umask: folders 0755, files 0644, the program 0755.

set(blattix_data_destination ${CMAKE_INSTALL_DATADIR}/blattix)
set(blattix_icon_destination ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

# The folders that the install makes on the way to its files are made with mkdir, which root's
# umask cuts down (to 0700 under umask 077). Those it makes, and only those, are opened to
# everyone at its end; folders that were there before keep their permissions.
set(blattix_install_folders ${CMAKE_INSTALL_BINDIR} ${blattix_data_destination} ${CMAKE_INSTALL_DATADIR}/applications
    ${blattix_icon_destination})
install(CODE "set(blattix_install_folders \"${blattix_install_folders}\")")
install(CODE [[
  set(blattix_made_folders)
  foreach(folder IN LISTS blattix_install_folders)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    set(path "$ENV{DESTDIR}${folder}")
    # The install script runs under CMake's oldest policies: no IN_LIST there.
    list(FIND blattix_made_folders "${path}" known)
    while(NOT EXISTS "${path}" AND known EQUAL -1)
      list(APPEND blattix_made_folders "${path}")
      cmake_path(GET path PARENT_PATH path)
      list(FIND blattix_made_folders "${path}" known)
    endwhile()
  endforeach()
]])

install(TARGETS blattix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help ${PROJECT_SOURCE_DIR}/data/info ${PROJECT_SOURCE_DIR}/data/UserData
        DESTINATION ${blattix_data_destination})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/install/BLATTIX.AEF CONTENT "")
install(FILES ${PROJECT_BINARY_DIR}/install/BLATTIX.AEF DESTINATION ${blattix_data_destination})
install(FILES ${PROJECT_SOURCE_DIR}/data/blattix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The program's own icon (its resource ICOAPP_UI), by the name that the desktop entry gives.
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/icoapp_ui.png DESTINATION ${blattix_icon_destination} RENAME blattix.png)

install(CODE [[
  if(blattix_made_folders)
    file(CHMOD ${blattix_made_folders} DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
]])

# `cmake --install <build> --prefix <prefix>`: the program in bin/, its own files (help pages,
# order form, demo control file) in share/blattix/, which is also the folder of the register
# (built there by root with scripts/register or the maintenance mode; the marker BLATTIX.AEF
# makes it the maintenance mode's target), the desktop entry in share/applications/ and the
# program's icon in the icon theme's folder. The users read what the install puts there whatever
# root's umask: folders 0755, files 0644, the program 0755.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(blattix_data_destination ${CMAKE_INSTALL_DATADIR}/blattix)

install(TARGETS blattix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help ${PROJECT_SOURCE_DIR}/data/info ${PROJECT_SOURCE_DIR}/data/UserData
        DESTINATION ${blattix_data_destination})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/install/BLATTIX.AEF CONTENT "")
install(FILES ${PROJECT_BINARY_DIR}/install/BLATTIX.AEF DESTINATION ${blattix_data_destination})

install(FILES ${PROJECT_SOURCE_DIR}/data/blattix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The program's own icon (its resource ICOAPP_UI), by the name that the desktop entry gives.
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/icoapp_ui.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME blattix.png)

# The program installed with `cmake --install` into a fresh prefix: its layout, the register
# built there by root, a start by an ordinary user (offscreen) from the installed program; and the
# installed desktop entry checked by desktop-file-validate. Both install the same build, whose
# install writes its manifest into the build folder: one at a time.
foreach(mode program desktop-entry)
  add_test(NAME install_${mode} COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/install_test.sh
                                        ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${mode})
  set_tests_properties(install_${mode} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK blattix_install)
endforeach()
# The run for the installed folder leaves the build's own register and its stamp as they are.
set_tests_properties(install_program PROPERTIES FIXTURES_REQUIRED program_register)

# The tests on a real X server (Xvfb with the openbox window manager) are skipped where a tool is
# missing; a server or window manager that does not come up fails them with its log. They wait for
# what the server, the window manager and the program do, never for a span of time, so each runs
# on its own server on a free display beside the rest of the suite. The program's register, which
# the scripts share, is prepared once before them.
add_test(NAME program_register_setup COMMAND ${BLATTIX_OWN_HOME} ${PROJECT_SOURCE_DIR}/scripts/register ${PROJECT_BINARY_DIR})
set_tests_properties(program_register_setup PROPERTIES FIXTURES_SETUP program_register TIMEOUT 900)

# What the scripts ask the X server (windows, their frames and places, the active window, the
# input time) goes to one process per session, which stays connected: a busy machine starts a
# process slowly, and the scripts' waits ask thousands of times. Its Xlib comes with Qt's
# development files.
find_package(X11 REQUIRED)
add_executable(blattix-xquery ${CMAKE_CURRENT_LIST_DIR}/x_query.cpp)
blattix_warnings(blattix-xquery)
target_link_libraries(blattix-xquery PRIVATE X11::X11)
set_target_properties(blattix-xquery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)

# The smoke test of the whole program on a real X server.
add_test(NAME smoke_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/smoke_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})

# Window placement, maximise/restore and repaint after restore on Xvfb with the openbox window
# manager, where windows have frames: four parts, each a session of its own, which run side by
# side (stored placements over restarts, the first and the last three windows closed and reopened
# through the menu, window states).
set(window_manager_tests)
foreach(part stored reopened1 reopened2 states)
  add_test(NAME window_manager_${part}_xvfb
           COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/window_manager_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${part})
  list(APPEND window_manager_tests window_manager_${part}_xvfb)
endforeach()

# Form windows on a screen smaller than their forms stand wholly on it (their forms scroll), on
# Xvfb with openbox.
add_test(NAME small_screen_xvfb
         COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/small_screen_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
# Help from a modal dialog on a real X server with a window manager (Xvfb + openbox).
add_test(NAME help_over_dialog_xvfb
         COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/help_over_dialog_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(smoke_xvfb ${window_manager_tests} small_screen_xvfb help_over_dialog_xvfb
                     PROPERTIES FIXTURES_REQUIRED program_register)

# A maintenance run that waits for the register's lock, which another program holds: its wait
# text reaches a file at once, and with a display the program handles the window system's events
# while it waits (Xvfb with openbox).
add_test(NAME maintenance_wait_terminal COMMAND ${CMAKE_CURRENT_LIST_DIR}/maintenance_wait_test.sh
                                                ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} terminal)
add_test(NAME maintenance_wait_xvfb COMMAND ${CMAKE_CURRENT_LIST_DIR}/maintenance_wait_test.sh
                                            ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} window)
set_tests_properties(maintenance_wait_terminal maintenance_wait_xvfb
                     PROPERTIES FIXTURES_REQUIRED program_register SKIP_RETURN_CODE 77 TIMEOUT 1800)

# The program with the test gates of busy_program_test.sh, beside the program in the build tree.
add_executable(blattix-gated ${CMAKE_CURRENT_LIST_DIR}/gated_program.cpp)
blattix_warnings(blattix-gated)
target_link_libraries(blattix-gated PRIVATE blattix_program)
blattix_add_resources(blattix-gated)
set_target_properties(blattix-gated PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)

# The program answers while it works, held at one of its test gates: while it renews the index
# files at the start, while a maintenance run works, and while the start reopens the windows of
# the last run; a close given meanwhile ends it once the work is done (Xvfb with openbox).
foreach(mode rebuild maintenance reopening)
  add_test(NAME busy_program_${mode}_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/busy_program_test.sh
                                                  ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${mode})
  set_tests_properties(busy_program_${mode}_xvfb
                       PROPERTIES FIXTURES_REQUIRED program_register SKIP_RETURN_CODE 77 TIMEOUT 1800)
endforeach()

# The message boxes' stacking by their frames, and every form's captions and frames, on Xvfb with
# openbox (the test programs on the xcb platform).
add_test(NAME message_boxes_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh ${PROJECT_BINARY_DIR}
                                         test_shell "MessageBoxesOnAWindowManager.*")
add_test(NAME forms_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh ${PROJECT_BINARY_DIR} test_forms "Forms.*")
# Qt's own boxes inside the print dialog (the file exists, its folder is missing, it is read-only)
# and the program's refusal of pages running backwards are shown painted, with their text.
add_test(NAME print_dialog_boxes_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh
                                              ${PROJECT_BINARY_DIR} test_shell "PrintDialogBoxesOnAWindowManager.*")
# A squared graphic window's client area is square inside the window manager's frame.
add_test(NAME sheetviews_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh ${PROJECT_BINARY_DIR}
                                      test_sheetviews "*OnAWindowManager.*")

# Every step waits for what the program and the window manager do, asking the X server through
# the session's query process and sending keys and clicks through short X client processes, all
# of which a busy machine slows down. Each wait fails first, with a message, where something hangs.
set_tests_properties(smoke_xvfb ${window_manager_tests} small_screen_xvfb help_over_dialog_xvfb message_boxes_xvfb
                     forms_xvfb sheetviews_xvfb print_dialog_boxes_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)

# The desktop's opener, through which web pages and files are handed over, is installed.
add_test(NAME desktop_opener COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/desktop_opener_test.sh)

# Nothing the tests write reaches the home or the temporary folder of whoever runs them: a test
# program run as ctest runs it, the same program started by hand and an X session leave an empty
# home and an empty temporary folder as they were.
add_test(NAME tests_keep_out_of_home
         COMMAND ${BLATTIX_OWN_HOME} env ${BLATTIX_TEST_ENV} ${CMAKE_CURRENT_LIST_DIR}/own_home_test.sh
                 ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(tests_keep_out_of_home PROPERTIES TIMEOUT 600)

# What the program without a display, scripts/register without its folder and scripts/deps.sh
# without root or sudo say.
add_test(NAME program_and_script_messages
         COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/messages_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(program_and_script_messages PROPERTIES TIMEOUT 300)

# The file dialogs' keys: the save key that the program's rule gives stays while a name is typed,
# on Xvfb with openbox.
add_test(NAME file_dialogs_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh ${PROJECT_BINARY_DIR}
                                        test_platform "FileDialogsOnAWindowManager.*")
set_tests_properties(file_dialogs_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)

# The notice of the renewed index files stands over the main window's client area, below its menu
# bar, and stays above the main window when its title is clicked, on Xvfb with openbox.
add_test(NAME wait_notice_xvfb COMMAND ${BLATTIX_OWN_HOME} ${CMAKE_CURRENT_LIST_DIR}/gtest_on_xvfb.sh ${PROJECT_BINARY_DIR}
                                       test_shell "WaitNoticeOnAWindowManager.*")
set_tests_properties(wait_notice_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)

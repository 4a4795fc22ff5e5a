# The warnings that GCC 12's optimiser gives falsely, turned off only in the sources where they
# appear and only in optimised builds (blattix_false_report in cmake/Blattix.cmake). A new report
# belongs here only once it is shown false; a real one is fixed in the code.

# -Wnull-dereference on a std::string built from std::istreambuf_iterator: the inlined copy loop
# reads each character twice (to compare the iterator with the end, then to copy it); the
# optimiser, which cannot see that the stream buffer gives the same character both times, follows
# a path where the second read finds the end of the stream and drops the buffer pointer, which the
# step to the next character then goes through.
blattix_false_report(null-dereference test_batch tests/batch/editors_fixture.cpp)
blattix_false_report(null-dereference test_core tests/core/makedatabase_test.cpp)
blattix_false_report(null-dereference test_platform tests/platform/trafolib_test.cpp)
blattix_false_report(null-dereference test_shell tests/shell/start_test.cpp)

# -Wnull-dereference on a QPointer's widget that the test has checked, or that lives as long as
# its window: QPointer reads its guard atomically on every access, so the optimiser cannot carry
# an earlier check over to the access and takes the widget for one that may have gone.
blattix_false_report(null-dereference test_batch tests/batch/editors_window_test.cpp)
blattix_false_report(null-dereference test_library tests/library/split_tab_window_test.cpp)

# -Wrestrict inside libstdc++'s std::string where text goes in before or in place of a part of a
# string ("text" + string, insert(), replace()): the inlined copy gets a size of over 2^63 that
# "may overlap" (GCC bugs 105329 and 105651), where nothing can overlap.
blattix_false_report(restrict blattix_platform src/platform/ini/private_profile.cpp
                     src/platform/table/table.cpp)
blattix_false_report(restrict blattix_core src/core/maintenance/source_check.cpp)
blattix_false_report(restrict blattix_shell src/shell/dialogs/dlgurheber.cpp
                     src/shell/settings/font_setting.cpp src/shell/start/getpfade.cpp)
blattix_false_report(restrict blattix_test_support tests/support/form_check.cpp)
blattix_false_report(restrict test_batch tests/batch/batch_reference_test.cpp tests/batch/editors_document_test.cpp
                     tests/batch/editors_print_test.cpp)
blattix_false_report(restrict test_core tests/core/makedatabase_test.cpp)
blattix_false_report(restrict test_graphics tests/graphics/text_test.cpp)
blattix_false_report(restrict test_platform tests/platform/numbers_test.cpp tests/platform/private_profile_test.cpp)
blattix_false_report(restrict test_sheetviews tests/sheetviews/sheet_drawings_test.cpp)
blattix_false_report(restrict bench_register_bench bench/register_bench.cpp)

# The native build runs the cross build's programs, in SCRIVLET_WIN32_BUILD, under Wine.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(SCRIVLET_WINE wine REQUIRED)
find_program(SCRIVLET_WINESERVER wineserver REQUIRED)
find_program(SCRIVLET_MINGW_OBJDUMP i686-w64-mingw32-objdump REQUIRED)

set(programs ${SCRIVLET_WIN32_BUILD}/tests/win32)
set(dll ${SCRIVLET_WIN32_BUILD}/platform/win32/Scrivlet.dll)
set(SCRIVLET_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wineprefix CACHE INTERNAL "the Wine tests' prefix")
# Quiet, headless (a message box returns at once), without the .NET and HTML installers;
# in a UTF-8 locale whatever the caller's, since Wine reads a program's command line in the
# locale's character set, and only UTF-8 carries every character the tests give.
set(SCRIVLET_WINE_ENVIRONMENT WINEPREFIX=${SCRIVLET_WINE_PREFIX} WINEARCH=win32 WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=" DISPLAY= LC_ALL=C.UTF-8 CACHE INTERNAL "the Wine tests' environment")

add_test(NAME win32.wine_prefix
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/make_wine_prefix.sh ${SCRIVLET_WINE_PREFIX})
# Ends what the tests left running in the prefix (a desktop lasts until its server ends);
# no server left is fine.
add_test(NAME win32.wine_server_end COMMAND sh -c "\"$0\" -k 2>/dev/null || true" ${SCRIVLET_WINESERVER})
set_tests_properties(win32.wine_prefix PROPERTIES FIXTURES_SETUP win32_wine_prefix TIMEOUT 300)
set_tests_properties(win32.wine_server_end PROPERTIES FIXTURES_CLEANUP win32_wine_prefix)
set_tests_properties(win32.wine_prefix win32.wine_server_end PROPERTIES
                     ENVIRONMENT "${SCRIVLET_WINE_ENVIRONMENT}" RESOURCE_LOCK win32_wine)

# scrivlet_wine_suites(PROGRAM OUT): a test of each GoogleTest suite of the cross-built
# PROGRAM, win32.PROGRAM.SUITE (win32.PROGRAM.PREFIX.SUITE for a typed suite it
# instantiates), the suites read from PROGRAM.cpp; OUT names them all. Each
# suite passes or fails on its own in the list, while Wine starts once a suite, not once a
# case.
function(scrivlet_wine_suites program out)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${program}.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  if(text MATCHES "\n(TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    message(FATAL_ERROR "${program}.cpp: ${CMAKE_MATCH_1} has suites that scrivlet_wine_suites does not name")
  endif()
  string(REGEX MATCHALL "\n(TEST|TEST_F)\\( *[A-Za-z0-9_]+" found "${text}")
  list(TRANSFORM found REPLACE "^\n(TEST|TEST_F)\\( *" "")
  list(REMOVE_DUPLICATES found)
  if(NOT found)
    message(FATAL_ERROR "${program}.cpp: no GoogleTest suite found")
  endif()
  set(tests)
  foreach(suite ${found})
    add_test(NAME win32.${program}.${suite} COMMAND ${SCRIVLET_WINE} ${programs}/${program}.exe --gtest_filter=${suite}.*)
    list(APPEND tests win32.${program}.${suite})
  endforeach()
  # A typed suite of tests/support, as PREFIX/SUITE/0.
  string(REGEX MATCHALL "\nINSTANTIATE_TYPED_TEST_SUITE_P\\([A-Za-z0-9_]+, *[A-Za-z0-9_]+" typed "${text}")
  foreach(instance ${typed})
    string(REGEX REPLACE "^\nINSTANTIATE_TYPED_TEST_SUITE_P\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)" "\\1;\\2" instance "${instance}")
    list(GET instance 0 prefix)
    list(GET instance 1 suite)
    add_test(NAME win32.${program}.${prefix}.${suite}
             COMMAND ${SCRIVLET_WINE} ${programs}/${program}.exe --gtest_filter=${prefix}/${suite}/*)
    list(APPEND tests win32.${program}.${prefix}.${suite})
  endforeach()
  set(${out} ${tests} PARENT_SCOPE)
endfunction()

set(wine_tests)
foreach(program ${wine_test_programs})
  scrivlet_wine_suites(${program} suites)
  list(APPEND wine_tests ${suites})
endforeach()
add_test(NAME win32.registration
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/registration_test.py ${SCRIVLET_WINE}
                 ${dll} ${programs}/registered_server_test.exe ${programs}/volatile_key.exe
                 ${SCRIVLET_WIN32_BUILD}/studio/win32/studio.exe)
set_tests_properties(${wine_tests} win32.registration PROPERTIES
                     FIXTURES_REQUIRED win32_wine_prefix RESOURCE_LOCK win32_wine
                     ENVIRONMENT "${SCRIVLET_WINE_ENVIRONMENT}" TIMEOUT 180)
# Every entry point of the DLL throws and catches as it does alone when another module's
# MinGW runtime came into the process before the DLL or after it.
foreach(order before after)
  add_test(NAME win32.com_server_test.foreign_runtime_${order} COMMAND ${SCRIVLET_WINE} ${programs}/com_server_test.exe)
  set_tests_properties(win32.com_server_test.foreign_runtime_${order} PROPERTIES
                       FIXTURES_REQUIRED win32_wine_prefix RESOURCE_LOCK win32_wine TIMEOUT 180
                       ENVIRONMENT "${SCRIVLET_WINE_ENVIRONMENT};SCRIVLET_FOREIGN_RUNTIME=${order}")
endforeach()
# The COM kit's test counts BSTRs through the task allocator, which oleaut32's cache of
# freed strings would keep from it.
list(FILTER wine_tests INCLUDE REGEX "^win32\\.com_kit_test\\.")
set_property(TEST ${wine_tests} APPEND PROPERTY ENVIRONMENT OANOCACHE=1)

# The tag file from one host's Loomtree to the other's and back, in the prefix's drive C.
add_executable(tag_file_across_hosts_test tag_file_across_hosts_test.cpp)
target_link_libraries(tag_file_across_hosts_test PRIVATE scrivlet_test_support scrivlet_linux GTest::gtest_main)
add_test(NAME win32.tag_file_across_hosts COMMAND tag_file_across_hosts_test)
set_tests_properties(win32.tag_file_across_hosts PROPERTIES
                     FIXTURES_REQUIRED win32_wine_prefix RESOURCE_LOCK win32_wine TIMEOUT 120
                     ENVIRONMENT "${SCRIVLET_WINE_ENVIRONMENT};WINE=${SCRIVLET_WINE};LOOMTREE_COPY=${programs}/loomtree_copy.exe")

# The installer end to end in a fresh prefix of its own (so no lock on the shared one).
add_test(NAME win32.installer
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/installer_test.py ${SCRIVLET_WINE}
                 ${SCRIVLET_WINESERVER} ${SCRIVLET_WIN32_BUILD}/Scrivlet-Setup-${PROJECT_VERSION}.exe ${dll}
                 ${PROJECT_SOURCE_DIR}/resources/ScrivletINI.xml ${SCRIVLET_WIN32_BUILD}/studio/win32/studio.exe
                 $<TARGET_FILE:studio> ${programs}/volatile_key.exe ${CMAKE_CURRENT_SOURCE_DIR}/make_wine_prefix.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/installer-prefix)
set_tests_properties(win32.installer PROPERTIES TIMEOUT 300)
# The cross build's installation and its zip.
add_test(NAME win32.bundle
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bundle_test.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
                 ${SCRIVLET_WIN32_BUILD} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/bundle)
# Two cross builds of the DLL and the installer, compared.
add_test(NAME win32.reproducible_build
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/reproducible_build.sh ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/reproducible)
set_tests_properties(win32.reproducible_build PROPERTIES TIMEOUT 600)
add_test(NAME win32.makefile_build
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/makefile_build.sh ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/makefile_build)
set_tests_properties(win32.makefile_build PROPERTIES TIMEOUT 600)

add_test(NAME win32.imports
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/check_imports.py
                 ${SCRIVLET_MINGW_OBJDUMP} ${CMAKE_CURRENT_SOURCE_DIR}/imports.txt ${dll}
                 ${SCRIVLET_WIN32_BUILD}/studio/win32/studio.exe)
include(host_tests.cmake)  # studio.exe end to end, beside studio
include(dialog_tests.cmake)  # the dialog's window on a display, before studio.exe's desktop

# GoogleTest from Debian's source, built with whichever compiler this configuration uses, and
# suite_add_test(): one ctest entry per test executable, run under Wine in the cross builds.

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32)
  # State of the Wine test session: prefix, display, scratch folder, wipe drive.
  set(SUITE_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run ${SUITE_WINE_STATE})
endif()

set(SUITE_TEST_BIN ${CMAKE_BINARY_DIR}/tests/bin)

# What a test shares with the other test programs of a run. ctest runs the tests side by side on one
# display and one wineserver, so a test that uses something of the session that another test could
# change at the same time names it in LOCKS; a test that passes alone and fails beside others is a
# fault. The names:
#
#   Display-wide. Every window a test shows takes the foreground and can cover another's, and the
#   pointer is one for the whole display, so these are not locked: a test naming any of them runs
#   on a virtual display and a Windows desktop of its own (scripts/wine-run, SUITE_OWN_DESKTOP), and
#   such tests still run side by side.
#     pointer     moves the real pointer (SetCursorPos, SendInput, mouse_event) or runs code that
#                 asks where it is (GetCursorPos, WindowFromPoint, leave tracking, tooltips)
#     focus       needs the keyboard focus to stay where it is, or sends real keystrokes
#                 (SendInput, keybd_event), which go to the focus
#     foreground  needs the foreground or active window to stay where it is (SetForegroundWindow,
#                 activation the window system decides, a whole program driven by input)
#     screen      needs its shown windows uncovered: reads pixels back from a window on the display,
#                 or depends on which window is on top at a point
#   Programs the test starts through harness::RunningProgram run on its desktop too.
#
#   Shared by the whole session whatever the display: ctest RESOURCE_LOCKs.
#     clipboard                the clipboard (one per window station)
#     registry_hklm            machine-wide registry values (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT),
#                              such as the product key SOFTWARE\Quillmoor\Tidewell 6
#     launcher_settings        what the launcher keeps in the per-user settings store (password,
#                              language, update mark) and the maintenance dates the tools store there
#     monitor_settings         what the monitor keeps in the per-user settings store
#     launcher_instance        a program's instance mutex, taken by every run of the real program
#     monitor_instance
#     hollowmark_registration  registers or unregisters Hollowmark.dll, or creates its classes by ProgID
#     wipe_drive               the harness's wipe drive (W:): writes on it, or reads figures that a
#                              write changes (its free space)
#     usb_drive                the harness's removable drive (U:), which a USB wipe empties, its
#                              marker file included
#     loop_drive               the harness's ext2 loop drive (V:) and its image file; removable
#                              too, so a USB wipe may empty it, its marker file included
#   Registry keys made through harness::TestRegistryKey and folders made through
#   harness::ScratchFolder carry the process id and are the test's own: they need no lock.
set(SUITE_DESKTOP_SHARES pointer focus foreground screen)
set(SUITE_LOCKS clipboard registry_hklm launcher_settings monitor_settings launcher_instance monitor_instance
    hollowmark_registration wipe_drive usb_drive loop_drive)

# suite_add_test(<name> SOURCES ... [LIBS ...] [TIMEOUT seconds] [LABELS ...] [LOCKS ...])
function(suite_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} suite_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(WIN32)
    # scripts/wine-run: status 0 is a pass only when the test main also says its run ended.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_session ENVIRONMENT SUITE_EXPECT_TEST_END=1)
  endif()
  # A misspelt name would lock nothing, so an unknown one stops the configuration.
  set(own_desktop FALSE)
  set(locks)
  foreach(share IN LISTS T_LOCKS)
    if(share IN_LIST SUITE_DESKTOP_SHARES)
      set(own_desktop TRUE)
    elseif(share IN_LIST SUITE_LOCKS)
      list(APPEND locks ${share})
    else()
      message(FATAL_ERROR "suite_add_test(${name}): unknown LOCKS name '${share}' (see cmake/SuiteTesting.cmake)")
    endif()
  endforeach()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  if(own_desktop AND WIN32)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT SUITE_OWN_DESKTOP=1)
  endif()
endfunction()

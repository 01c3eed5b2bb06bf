# Tests of the wipe request, the file walkers and the file dates.
suite_add_test(wipe_request_test SOURCES wipe_request_test.cpp name_scrubbing_test.cpp matching_deletion_test.cpp LIBS wipe_core TIMEOUT 300)

# Times convert through the rules of a zone with daylight saving time.
suite_add_test(file_dates_test SOURCES file_dates_test.cpp LIBS wipe_core)
set_tests_properties(file_dates_test PROPERTIES ENVIRONMENT "TZ=Europe/Berlin")

# Links cannot be made from Windows code in the session: a setup step makes Unix symbolic links
# below the scratch folder, one to a folder and two to a file (one of them deep below a long path),
# all leading outside the targets.
suite_add_test(link_safety_test SOURCES link_safety_test.cpp LIBS wipe_core)
if(WIN32)
  set(links ${SUITE_WINE_STATE}/prefix/drive_c/scratch/links)
  # A file link below a folder whose path is longer than the ordinary limit.
  string(REPEAT d 70 d70)
  string(REPEAT e 70 e70)
  string(REPEAT f 70 f70)
  string(REPEAT g 70 g70)
  set(deep longtarget/${d70}/${e70}/${f70}/${g70})
  add_test(NAME wipe_links_setup COMMAND sh -c
    "rm -rf '${links}' && mkdir -p '${links}/target' '${links}/outside/deeper' && printf 'keep\\n' > '${links}/outside/keep.txt' && printf 'also\\n' > '${links}/outside/deeper/also.txt' && printf 'own' > '${links}/target/own.txt' && ln -s ../outside '${links}/target/jump' && ln -s ../outside/keep.txt '${links}/target/filelink' && mkdir -p '${links}/${deep}' && ln -s '${links}/outside/keep.txt' '${links}/${deep}/filelink'")
  set_tests_properties(wipe_links_setup PROPERTIES FIXTURES_SETUP wipe_links FIXTURES_REQUIRED wine_session)
  set_tests_properties(link_safety_test PROPERTIES FIXTURES_REQUIRED "wine_session;wipe_links")
endif()

# The classes through IDispatch by name, as scripts call them.
suite_add_test(wipe_request_com_test SOURCES wipe_request_com_test.cpp test_typelib.rc LIBS wipe_core TIMEOUT 300)
target_include_directories(wipe_request_com_test PRIVATE ${ERASMITH_GENERATED_DIR})

# Tests of the overwrite engines.
suite_add_test(overwrite_engine_test
  SOURCES overwrite_chunks_test.cpp overwrite_frame_test.cpp pattern_methods_test.cpp custom_patterns_test.cpp encrypt_pattern_test.cpp overwrite_links_test.cpp overwrite_random_test.cpp
  LIBS wipe_core)

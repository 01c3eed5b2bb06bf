# Sources of the wipe request, the file walkers and the file dates.
set(WIPE_REQUEST_SOURCES
  fs_entries.cpp target_list.cpp file_dates.cpp name_scrubbing.cpp walk_services.cpp file_walk.cpp
  wipe_request.cpp wipe_patterns.cpp engine_overwriter.cpp)

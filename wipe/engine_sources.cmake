# Sources of the overwrite engines.
set(WIPE_ENGINE_SOURCES
  overwrite_engine.cpp overwrite_frame.cpp overwrite_chunks.cpp overwrite_file_io.cpp overwrite_random.cpp
  pattern_buffers.cpp pattern_writer.cpp pattern_methods.cpp custom_patterns.cpp
  encrypt_provider.cpp encrypt_cipher.cpp encrypt_pattern.cpp)

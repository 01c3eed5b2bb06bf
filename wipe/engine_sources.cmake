# Sources of the overwrite engines.
set(WIPE_ENGINE_SOURCES)

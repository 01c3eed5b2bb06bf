# Sources of the wipe request, the file walkers and the file dates.
set(WIPE_REQUEST_SOURCES)

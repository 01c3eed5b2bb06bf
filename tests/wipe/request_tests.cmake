# Tests of the wipe request, the file walkers and the file dates.

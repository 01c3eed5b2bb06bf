# Tests of the overwrite engines.

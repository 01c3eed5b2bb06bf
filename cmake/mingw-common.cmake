# Shared by both mingw-w64 toolchains: posix thread model (std::mutex, GoogleTest), static runtime.
set(CMAKE_C_COMPILER   ${SUITE_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${SUITE_TRIPLE}-windres)
set(SUITE_WIDL         ${SUITE_TRIPLE}-widl)
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
# The 64-bit test build keeps line tables but not the full debug information: its objects are a
# third of the size, and on a two-core machine its compile and link take markedly less time.
set(CMAKE_C_FLAGS_RELWITHDEBINFO   "-O2 -g1 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "")

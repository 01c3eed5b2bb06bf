# Build settings every module shares.

if(WIN32)
  enable_language(RC)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601 WINVER=0x0601 STRICT)
  # The installation folder: the three deliverables, zlib and the assets side by side.
  set(SUITE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/suite)
  # Sections at page boundaries in the file: Wine maps such a section where it lies, but reads one
  # that is not into memory at every start, which for the debug information of a build that carries
  # it costs a program more than the rest of its start.
  add_link_options(-Wl,--file-alignment=4096)
else()
  if(SUITE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

add_compile_options(-Wall -Wextra)

# suite_module(<name> SOURCES ... [LIBS ...]) : one module library with its folder on the include path.
function(suite_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(M_LIBS)
    target_link_libraries(${name} PUBLIC ${M_LIBS})
  endif()
endfunction()

# suite_deliverable(<target>) : puts an executable or DLL into the installation folder.
function(suite_deliverable target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${SUITE_OUTPUT_DIR}
    PREFIX "")
endfunction()

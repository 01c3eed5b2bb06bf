# Forms, intrinsic controls and the user-control host (Windows only).
if(WIN32)
  add_library(runtime_forms INTERFACE)
  target_link_libraries(runtime_forms INTERFACE runtime_core user32 gdi32 comctl32)
endif()

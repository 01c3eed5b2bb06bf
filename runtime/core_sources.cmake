if(WIN32)
  suite_module(runtime_core SOURCES text.cpp variant.cpp message_box.cpp app_info.cpp win32_error.cpp
               LIBS user32 gdi32 advapi32 ole32 oleaut32)
else()
  suite_module(runtime_core SOURCES text.cpp variant.cpp)
endif()

# Values, text, dates and currency build everywhere; the services need Windows.
set(runtime_core_neutral text.cpp variant.cpp values.cpp currency.cpp dates.cpp)
if(WIN32)
  suite_module(runtime_core
               SOURCES ${runtime_core_neutral} message_box.cpp app_info.cpp win32_error.cpp settings_store.cpp
                       instance.cpp do_events.cpp sound.cpp
               LIBS user32 gdi32 advapi32 ole32 oleaut32 winmm)
else()
  suite_module(runtime_core SOURCES ${runtime_core_neutral})
endif()

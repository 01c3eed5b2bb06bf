# Forms, intrinsic controls and the user-control host (Windows only).
if(WIN32)
  suite_module(runtime_forms SOURCES
    property_value.cpp property_table.cpp ole_color.cpp twips.cpp font_object.cpp picture_object.cpp
    window_class.cpp timer.cpp program_end.cpp popup_menu.cpp mouse_events.cpp message_loop.cpp
    control.cpp form.cpp property_bag.cpp control_surface.cpp user_control_host.cpp
    windowed_control.cpp label_control.cpp text_box.cpp button_controls.cpp painted_controls.cpp
    list_controls.cpp timer_control.cpp menu_control.cpp
    LIBS runtime_core user32 gdi32 comctl32)
endif()

// Version numbers and names of the library, shared by the C++ code and the resource script.
#pragma once

#define HOLLOWMARK_VERSION_MAJOR 1
#define HOLLOWMARK_VERSION_MINOR 5
#define HOLLOWMARK_VERSION_REVISION 158
#define HOLLOWMARK_VERSION_TEXT "1.05.0158"
#define HOLLOWMARK_FILE_TITLE "Hollowmark"
#define HOLLOWMARK_FILE_NAME "Hollowmark.dll"
#define HOLLOWMARK_TYPE_LIBRARY "Erasmith"

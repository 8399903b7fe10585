# The X11 host's keyboard and input methods: the server's keymap and Compose
# through xkbcommon, and XIM through xcb-imdkit. Included by the X11 host's
# CMakeLists.txt; the paths are this file's own, so it may be included from
# anywhere.
find_package(PkgConfig REQUIRED)
pkg_check_modules(X11_INPUT REQUIRED IMPORTED_TARGET
  xkbcommon xkbcommon-x11 xcb xcb-xkb xcb-imdkit)
add_library(mp_host_x11_input STATIC
  ${CMAKE_CURRENT_LIST_DIR}/x11_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_compose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_input_method.cpp
)
target_link_libraries(mp_host_x11_input PUBLIC mp_host PkgConfig::X11_INPUT)

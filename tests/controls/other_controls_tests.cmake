# The scroll bar, the button, the image and the press helper they share.
mixpaint_add_test(press_tracker_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/press_tracker_test.cpp
  LIBS mp_controls mp_host_headless)
mixpaint_add_test(scroll_bar_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroll_bar_test.cpp
  LIBS mp_controls mp_host_headless)
mixpaint_add_test(button_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/button_test.cpp
  LIBS mp_controls mp_host_headless)
mixpaint_add_test(image_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp
  LIBS mp_controls mp_host_headless)

# The edit box, the spin field and the spin field's value reader.
mixpaint_add_test(edit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_test.cpp
  LIBS mp_controls mp_host_headless)
mixpaint_add_test(spin_edit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/spin_edit_test.cpp
  LIBS mp_controls mp_host_headless)
mixpaint_add_test(spin_value_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/spin_value_test.cpp
  LIBS mp_controls)

# The text controls: the edit box and the spin field.
list(APPEND MP_CONTROLS_SOURCES edit.cpp text_buffer.cpp spin_edit.cpp spin_value.cpp)

list(APPEND MP_CONTROLS_SOURCES scroll_bar.cpp button.cpp image.cpp press_tracker.cpp)

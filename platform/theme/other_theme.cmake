list(APPEND MP_THEME_SOURCES button_theme.cpp)

# How the edit box and the spin field look.
list(APPEND MP_THEME_SOURCES edit_theme.cpp)

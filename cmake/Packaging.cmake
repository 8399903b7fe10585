# `make package` (cpack in a release build): a Debian package of what
# `cmake --install` puts under /usr, with its dependencies computed from the
# shared libraries the executables link.
# MIXPAINT_CONTACT is set in CMakeLists.txt, before --help is made from it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mixpaint)
set(CPACK_PACKAGE_VENDOR "The mixpaint developers")
set(CPACK_PACKAGE_CONTACT "The mixpaint developers <${MIXPAINT_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small paint program with a freehand pen, fill and colour mixer")
set(CPACK_PACKAGE_DESCRIPTION
  "mixpaint is a small paint program for the desktop: one window with a white\n"
  "drawing surface, a freehand pen on the left mouse button whose width a spin\n"
  "field sets, an area fill on the right mouse button, and a colour mixer of\n"
  "three scroll bars for red, green and blue with readouts and a swatch.\n"
  "The picture lives only while the window is open: mixpaint opens no files,\n"
  "saves nothing and has no undo.\n"
  "\n"
  "The package also holds mixpaint-replay, which runs the program without a\n"
  "screen, driven by a script, for tests and bug reports.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only what the install rules name: no build tree, no CMake files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_SET_DESTDIR OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # mixpaint_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories the package shares with the system belong to it as root's.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's file times are the last commit's (unless SOURCE_DATE_EPOCH
# is set already), so a commit packaged anywhere, at any time, gives the same
# bytes. Read when cpack starts, so it is the commit being packaged.
find_package(Git QUIET)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackTimes.cmake.in ${PROJECT_BINARY_DIR}/CPackTimes.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackTimes.cmake)

include(CPack)

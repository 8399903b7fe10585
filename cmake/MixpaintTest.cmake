include(GoogleTest)

# Every test runs against the same fonts, locale and settings on every
# machine: a fontconfig configuration of the suite's own that holds only the
# DejaVu fonts, and the C locale in UTF-8 (the script tests through their
# environment, the C++ tests in their main). (The real-window tests start X
# servers of their own, so no desktop's X resources reach them either.)
find_file(MIXPAINT_TEST_FONT DejaVuSans.ttf
  PATHS /usr/share/fonts /usr/local/share/fonts
  PATH_SUFFIXES truetype/dejavu dejavu dejavu-sans-fonts TTF truetype
  NO_DEFAULT_PATH)
if(NOT MIXPAINT_TEST_FONT)
  message(FATAL_ERROR
    "BUILD_TESTING is ON but the DejaVu fonts the tests are pinned to were not found "
    "(Debian: fonts-dejavu-core); set MIXPAINT_TEST_FONT to DejaVuSans.ttf's path.")
endif()
# The faces of Debian's fonts-dejavu-core, linked into a folder of the build's
# own, so that the larger DejaVu sets some machines have add no faces.
get_filename_component(dejavu_dir ${MIXPAINT_TEST_FONT} DIRECTORY)
set(MIXPAINT_TEST_FONT_DIR ${PROJECT_BINARY_DIR}/tests/fonts)
file(REMOVE_RECURSE ${MIXPAINT_TEST_FONT_DIR})
file(MAKE_DIRECTORY ${MIXPAINT_TEST_FONT_DIR})
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold)
  if(EXISTS ${dejavu_dir}/${face}.ttf)
    file(CREATE_LINK ${dejavu_dir}/${face}.ttf ${MIXPAINT_TEST_FONT_DIR}/${face}.ttf SYMBOLIC)
  endif()
endforeach()
set(MIXPAINT_TEST_FONTCONFIG ${PROJECT_BINARY_DIR}/tests/fonts.conf)
configure_file(${PROJECT_SOURCE_DIR}/tests/fonts.conf.in ${MIXPAINT_TEST_FONTCONFIG} @ONLY)
set(MIXPAINT_TEST_ENVIRONMENT
  "FONTCONFIG_FILE=${MIXPAINT_TEST_FONTCONFIG}"
  "LC_ALL=C.UTF-8"
  "LANG=C.UTF-8"
  "LANGUAGE="
  "MIXPAINT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "PYTHONDONTWRITEBYTECODE=1")

# The C++ tests pin the same in their own main.
add_library(mp_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/pinned_main.cpp)
target_link_libraries(mp_test_main PUBLIC GTest::gtest)
target_compile_definitions(mp_test_main PRIVATE
  MIXPAINT_TEST_FONTCONFIG="${MIXPAINT_TEST_FONTCONFIG}")

# mixpaint_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable whose cases are registered with CTest one by one.
function(mixpaint_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} mp_test_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MIXPAINT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# mixpaint_add_script_test(NAME SCRIPT script.py [LABELS l...] [TIMEOUT s] [ENVIRONMENT V=x...])
# A Python test script; exit 77 counts as skipped (a tool it needs is missing).
function(mixpaint_add_script_test name)
  cmake_parse_arguments(ARG "" "SCRIPT;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND Python3::Interpreter ${ARG_SCRIPT})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${MIXPAINT_TEST_ENVIRONMENT};PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/realwindow;${ARG_ENVIRONMENT}")
endfunction()

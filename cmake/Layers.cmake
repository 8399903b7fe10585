# The layers are kept by the build: every compiled target waits for
# cmake/check_layers.cmake, which fails on an include that runs up the layers
# or a source folder without a row in its table. It runs again when a source
# file changes, is added or removed (the glob is checked at build time).
include(ProjectTargets)

file(GLOB_RECURSE MIXPAINT_LAYERED_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cpp
  ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
  ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tools/*.cpp
  ${PROJECT_SOURCE_DIR}/resources/*.h ${PROJECT_SOURCE_DIR}/resources/*.cpp
  ${PROJECT_SOURCE_DIR}/data/*.h ${PROJECT_SOURCE_DIR}/data/*.cpp)
set(MIXPAINT_LAYERS_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
set(MIXPAINT_LAYERS_STAMP ${PROJECT_BINARY_DIR}/layers.stamp)

add_custom_command(
  OUTPUT ${MIXPAINT_LAYERS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${MIXPAINT_LAYERS_STAMP}
          -P ${MIXPAINT_LAYERS_SCRIPT}
  DEPENDS ${MIXPAINT_LAYERED_SOURCES} ${MIXPAINT_LAYERS_SCRIPT}
  COMMENT "Checking that every include runs down the layers"
  VERBATIM)
add_custom_target(mixpaint_layers DEPENDS ${MIXPAINT_LAYERS_STAMP})

# Makes every compiled target defined in `dir` and below wait for the check.
function(mixpaint_check_layers_before dir)
  mixpaint_project_targets(${dir} targets)
  foreach(target IN LISTS targets)
    add_dependencies(${target} mixpaint_layers)
  endforeach()
endfunction()

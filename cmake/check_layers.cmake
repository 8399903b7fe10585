# Fails when a file of the project includes a header of a layer it may not
# use, or lies in a source folder that has no row below. Run as
#   cmake -DROOT=<source dir> [-DSTAMP=<file>] -P cmake/check_layers.cmake
# by every build (the mixpaint_layers target) and by the `layering` test;
# prints every fault found, and touches STAMP when there is none.

# The layers, lowest first, and what each may include besides itself: the
# one-way map of the code. A row is `folder:allowed,allowed,...`.
set(LAYERS
  "platform/graphics:"
  "platform/host:platform/graphics"
  "platform/host/headless:platform/host,platform/graphics"
  "platform/host/atspi:platform/host,platform/graphics"
  "platform/host/sdl:platform/host/atspi,platform/host,platform/graphics"
  "platform/script:platform/host,platform/graphics"
  "platform/record:platform/script,platform/host,platform/graphics"
  "platform/theme:platform/graphics"
  "platform/resources:platform/graphics"
  "platform/ui:platform/host,platform/theme,platform/graphics"
  "platform/controls:platform/ui,platform/theme,platform/graphics"
  "platform/streaming:platform/controls,platform/ui,platform/resources,platform/host,platform/theme,platform/graphics"
  "platform/driver:platform/host/headless,platform/script,platform/ui,platform/host,platform/theme,platform/graphics"
  "resources:"
  "src:platform/record,platform/streaming,platform/controls,platform/ui,platform/host/sdl,platform/host,platform/resources,platform/theme,platform/graphics"
  "tools/replay:src,platform/record,platform/script,platform/driver,platform/host/headless,platform/streaming,platform/controls,platform/ui,platform/host,platform/resources,platform/theme,platform/graphics"
  "data:platform/resources,platform/graphics")
# Single headers a layer may use from one it may not otherwise: the controls
# take the seam's key and button names, never the Host itself.
set(EXTRA_platform/controls "platform/host/input.h")
# Where the project's own code lives; tests and benchmarks may reach anywhere.
set(SOURCE_ROOTS platform src tools resources data)

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source dir> [-DSTAMP=<file>] -P check_layers.cmake")
endif()

set(layers "")
foreach(row IN LISTS LAYERS)
  string(FIND "${row}" ":" colon)
  string(SUBSTRING "${row}" 0 ${colon} layer)
  math(EXPR rest "${colon} + 1")
  string(SUBSTRING "${row}" ${rest} -1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  list(APPEND layers "${layer}")
  set(ALLOWED_${layer} "${allowed}")
endforeach()

# The most specific layer `path` belongs to, or "" for none.
function(layer_of path out)
  set(best "")
  string(LENGTH "" best_length)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}" length)
    string(FIND "${path}/" "${layer}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${layer}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(top IN LISTS SOURCE_ROOTS)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST layers)
      # A folder of its own needs its row, so that a new one is placed on
      # the map when it is made, not found unchecked later.
      list(APPEND faults "${file}: its folder ${folder} has no row in the layer table")
      continue()
    endif()
    layer_of("${file}" own)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      layer_of("${header}" target)
      if(target STREQUAL "" OR target STREQUAL own)
        continue()
      endif()
      if(target IN_LIST ALLOWED_${own} OR header IN_LIST EXTRA_${own})
        continue()
      endif()
      list(APPEND faults "${file} includes ${header}: ${own} may not use ${target}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}\n${count} fault(s) against the layers")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
message(STATUS "every include runs down the layers")

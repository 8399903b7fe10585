# `cmake --build BUILD --target uninstall`: removes every file the last
# `cmake --install` of BUILD put in place (the list it wrote, MANIFEST), then
# every folder that removing them left empty, up to the install prefix
# (kept itself, as it was there before). The prefix is the folder all the
# files lie under (bin/ and share/ of it), whatever --prefix the install had.
#   -DMANIFEST=FILE  the manifest
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist (no install from this build)")
endif()
file(STRINGS "${MANIFEST}" installed)
if(NOT installed)
  message(STATUS "Nothing to uninstall: ${MANIFEST} lists no file")
  return()
endif()

# The longest folder that holds every installed file.
list(GET installed 0 first)
get_filename_component(prefix "${first}" DIRECTORY)
foreach(file IN LISTS installed)
  while(NOT prefix STREQUAL "/")
    string(FIND "${file}" "${prefix}/" at)
    if(at EQUAL 0)
      break()
    endif()
    get_filename_component(prefix "${prefix}" DIRECTORY)
  endwhile()
endforeach()

set(folders "")
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    message(STATUS "Removed: ${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# Each folder, then its parents, while it is empty and inside the prefix.
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}" AND NOT folder STREQUAL prefix)
    string(FIND "${folder}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      break()
    endif()
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")
    message(STATUS "Removed the empty folder: ${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()

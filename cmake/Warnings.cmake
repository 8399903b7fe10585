# The project's warnings: as strict as they go, on the project's own targets
# only. They are errors only with MIXPAINT_WARNINGS_AS_ERRORS (the developers'
# presets and CI), so that a user's build never fails on a warning that a
# newer compiler adds.
add_library(mixpaint_warnings INTERFACE)
target_compile_options(mixpaint_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough
  $<$<BOOL:${MIXPAINT_WARNINGS_AS_ERRORS}>:-Werror>)

# Links the warnings into every compiled target defined in `dir` and below.
function(mixpaint_apply_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE mixpaint_warnings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mixpaint_apply_warnings(${subdir})
  endforeach()
endfunction()

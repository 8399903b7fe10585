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
include(ProjectTargets)
function(mixpaint_apply_warnings dir)
  mixpaint_project_targets(${dir} targets)
  foreach(target IN LISTS targets)
    target_link_libraries(${target} PRIVATE mixpaint_warnings)
  endforeach()
endfunction()

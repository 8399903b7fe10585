# The flags a distribution hardens its programs with, in every optimised build
# that is not a sanitizer's: a user's own `cmake --preset release` gets what a
# package gets. Each is left out where the user's own flags (CXXFLAGS and
# LDFLAGS, or the CMAKE_*_FLAGS settings) already choose otherwise, so a
# packager's flags always have the last word.
option(MIXPAINT_HARDENING "Build optimised builds with the distributions' hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

function(mixpaint_harden)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  set(compile "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
  set(link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${type}}")

  # Level 3 checks sizes the compiler only knows at run time; glibc gives
  # level 2 where the compiler cannot.
  if(NOT compile MATCHES "_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS "-O2 -D_FORTIFY_SOURCE=3")
    check_cxx_source_compiles([[
      #include <cstdio>
      #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
      #error fortify level 3 is not supported
      #endif
      int main() { return 0; }]] MIXPAINT_HAS_FORTIFY_3)
    if(MIXPAINT_HAS_FORTIFY_3)
      add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
    else()
      add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    endif()
  endif()
  if(NOT compile MATCHES "-f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
  endif()
  if(NOT compile MATCHES "-f(no-)?stack-clash-protection")
    check_cxx_compiler_flag(-fstack-clash-protection MIXPAINT_HAS_STACK_CLASH)
    if(MIXPAINT_HAS_STACK_CLASH)
      add_compile_options(-fstack-clash-protection)
    endif()
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$" AND NOT compile MATCHES "-fcf-protection")
    check_cxx_compiler_flag(-fcf-protection MIXPAINT_HAS_CF_PROTECTION)
    if(MIXPAINT_HAS_CF_PROTECTION)
      add_compile_options(-fcf-protection)
    endif()
  endif()

  # PIE for the executables, and the static libraries they link built the
  # same way (-fPIE, not the slower -fPIC: nothing here is a shared library).
  if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT "${compile} ${link}" MATCHES "-f(no-)?(pie|PIE)|-no-pie")
    check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
      add_compile_options(-fPIE)
      add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
    endif()
  endif()
  if(NOT link MATCHES "relro")
    add_link_options(LINKER:-z,relro)
  endif()
  if(NOT link MATCHES "-z,?(now|lazy)|-z (now|lazy)")
    add_link_options(LINKER:-z,now)
  endif()

  # No build folder in the binaries, so the same sources build the same bytes
  # wherever they are checked out. The build folder's own mapping comes last:
  # when it lies inside the sources, it is the one that matches.
  if(NOT compile MATCHES "-f(file|debug|macro)-prefix-map")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  endif()
endfunction()

if(MIXPAINT_HARDENING AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT MIXPAINT_SANITIZE AND NOT MIXPAINT_FUZZ)
  mixpaint_harden()
endif()

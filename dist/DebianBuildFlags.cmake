# Debian's hardening flags from dpkg-buildflags (fortify, stack protector, format checks, full RELRO
# and bind-now), so that the packaged binary is built as Debian builds its own. They go to the build
# types that optimise: RelWithDebInfo, which scripts/build.sh configures and the package is made from,
# Release and MinSizeRel. Debian's own -g -O2 are left out, so each type keeps the optimisation and
# debug information it promises. A Debug build goes without them (fortified functions need the
# optimiser), and so does a sanitizer build: fortified functions and the sanitizers' interceptors get
# in each other's way.
find_program(VANTO_DPKG_BUILDFLAGS dpkg-buildflags)
if(VANTO_DPKG_BUILDFLAGS AND NOT VANTO_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${VANTO_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()

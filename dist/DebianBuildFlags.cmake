# Debian's hardening flags from dpkg-buildflags (fortify, stack protector, full RELRO and bind-now)
# for every target, so the packaged binary is built as Debian builds its own. Sanitizer builds go
# without them: fortified functions and the sanitizers' interceptors get in each other's way.
find_program(VANTO_DPKG_BUILDFLAGS dpkg-buildflags)
if(VANTO_DPKG_BUILDFLAGS AND NOT VANTO_SANITIZE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${VANTO_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()

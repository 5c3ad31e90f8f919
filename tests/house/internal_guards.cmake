# Lists every header in an internal/ folder of the platform that does not refuse inclusion outside the
# platform (its guard on VANTO_INSIDE_PLATFORM); fails when there is one.
# cmake -DROOT=<source folder> -P internal_guards.cmake
file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/platform/*/internal/*.h)
set(open)
foreach(header IN LISTS headers)
  file(READ ${ROOT}/${header} text)
  if(NOT text MATCHES "\n#ifndef VANTO_INSIDE_PLATFORM\n#error ")
    list(APPEND open ${header})
  endif()
endforeach()
list(LENGTH headers checked)
if(open)
  list(JOIN open "\n  " listed)
  message(FATAL_ERROR "internal headers without the guard:\n  ${listed}")
endif()
message(STATUS "${checked} internal headers, each with the guard")

# House rules that read the source tree: lists the files that break one and fails when there is one.
# cmake -DROOT=<source folder> -DRULE=<rule> -P house_rules.cmake
#   head_comments    every .cpp starts with a comment, the head that says what the file is
#   internal_guards  every header in an internal/ folder of the platform (at any depth) refuses
#                    inclusion outside it (its guard on VANTO_INSIDE_PLATFORM)
#   x11_confined     only the X server's drivers (x11/ folders) include xcb or Xlib headers: the rest of
#                    the platform works on any display server
if(RULE STREQUAL head_comments)
  file(GLOB_RECURSE files RELATIVE ${ROOT}
    ${ROOT}/app/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/dialogs/*.cpp ${ROOT}/display/*.cpp ${ROOT}/fuzz/*.cpp
    ${ROOT}/platform/*.cpp ${ROOT}/res/*.cpp ${ROOT}/tests/*.cpp ${ROOT}/viewer/*.cpp)
  set(kept "^// ")
  set(broken "without a head comment")
elseif(RULE STREQUAL internal_guards)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/platform/*.h)
  list(FILTER files INCLUDE REGEX "/internal/")
  set(kept "\n#ifndef VANTO_INSIDE_PLATFORM\n#error ")
  set(broken "internal headers without the guard")
elseif(RULE STREQUAL x11_confined)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
  list(FILTER files EXCLUDE REGEX "/x11/")
  set(refused "#include <(xcb|X11)/")
  set(broken "X server headers outside an x11/ folder")
else()
  message(FATAL_ERROR "no such rule: ${RULE}")
endif()

set(breaking)
foreach(file IN LISTS files)
  file(READ ${ROOT}/${file} text)
  if((DEFINED kept AND NOT text MATCHES "${kept}") OR (DEFINED refused AND text MATCHES "${refused}"))
    list(APPEND breaking ${file})
  endif()
endforeach()
list(LENGTH files checked)
if(breaking)
  list(JOIN breaking "\n  " listed)
  message(FATAL_ERROR "${broken}:\n  ${listed}")
endif()
message(STATUS "${RULE}: ${checked} files, none breaks the rule")

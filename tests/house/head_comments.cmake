# Lists every .cpp file of the source tree whose first line is not a comment (the head that says what
# the file is); fails when there is one. cmake -DROOT=<source folder> -P head_comments.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/app/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/dialogs/*.cpp ${ROOT}/display/*.cpp ${ROOT}/fuzz/*.cpp
  ${ROOT}/platform/*.cpp ${ROOT}/res/*.cpp ${ROOT}/tests/*.cpp ${ROOT}/viewer/*.cpp)
set(headless)
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} first LIMIT_COUNT 1)
  if(NOT first MATCHES "^// ")
    list(APPEND headless ${source})
  endif()
endforeach()
list(LENGTH sources checked)
if(headless)
  list(JOIN headless "\n  " listed)
  message(FATAL_ERROR "without a head comment:\n  ${listed}")
endif()
message(STATUS "${checked} .cpp files, each with a head comment")

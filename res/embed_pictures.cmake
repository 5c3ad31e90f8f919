# Writes a C++ source that holds PNG files as byte arrays and returns them as icon pictures, in the
# order given. Expects PICTURES (the files), OUTPUT (the source to write) and FUNCTION (its name).
set(arrays "")
set(entries "")
set(index 0)
foreach(picture IN LISTS PICTURES)
  file(READ "${picture}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "constexpr std::uint8_t kPicture${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {kPicture${index}, sizeof(kPicture${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from the icon pictures in res/icons/ by res/embed_pictures.cmake; do not edit.\n"
"#include <cstdint>\n#include <span>\n\n#include \"platform/framework/resources/resources.h\"\n\n"
"namespace {\n\n${arrays}\nconstexpr platform::IconPicture kPictures[] = {\n${entries}};\n\n}  // namespace\n\n"
"namespace res {\n\nstd::span<const platform::IconPicture> ${FUNCTION}() { return kPictures; }\n\n}  // namespace res\n")
# Rewrite only on change, so that a rebuild does not recompile it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

# Writes OUTPUT, a C++ source defining skill::Document() as the exact bytes of INPUT.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -P embed.cmake
# Bytes rather than a string literal, so that no character of the document needs escaping and the
# compiler's limit on literal length never applies.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twelve bytes to a line keep the generated file readable in a diff.
string(REPEAT "0x[0-9a-f][0-9a-f]," 12 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
set(source "// Generated from SKILL.md by embed.cmake; edit SKILL.md instead.
#include \"skill/document.h\"

namespace skill {

namespace {

// The trailing zero keeps the array non-empty when the document is.
constexpr unsigned char kDocument[] = {
    ${bytes}0x00};

}  // namespace

std::string_view Document() {
  // char may alias any object, so viewing the bytes as characters is well defined.
  return std::string_view(reinterpret_cast<const char*>(kDocument), ${size});
}

}  // namespace skill
")
# Only a changed document touches the output, so an unchanged one recompiles nothing.
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

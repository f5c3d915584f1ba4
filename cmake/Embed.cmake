# tarn_embed(LAYER NAME FOLDER [GLOB pattern...] [FILES file...])
#
# Puts files into the library of a layer: those below FOLDER that match a pattern, and the FILES, which are named from
# FOLDER and may be made by the build. The generated header "LAYER/NAME.h" declares them as the TEmbeddedFiles NAME.
function(tarn_embed layer name folder)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "GLOB;FILES")
    cmake_path(ABSOLUTE_PATH folder)

    set(files ${arg_FILES})
    foreach(pattern IN LISTS arg_GLOB)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/${pattern})
        list(APPEND files ${found})
    endforeach()
    list(SORT files)

    # The assembler copies the bytes in, so a large file takes no time to compile.
    set(data "")
    set(rows "")
    set(index 0)
    foreach(file IN LISTS files)
        set(begin ${name}Begin${index})
        set(end ${name}End${index})
        string(APPEND data
            "asm(R\"(.pushsection .rodata.${name}, \"a\"\n.balign 16\n"
            "${begin}: .incbin \"${folder}/${file}\"\n${end}: .byte 0\n.popsection)\");\n"
            "extern \"C\" const char ${begin}[], ${end}[];\n")
        string(APPEND rows "    {\"${file}\", ${begin}, ${end}},\n")
        math(EXPR index "${index} + 1")
    endforeach()

    set(root ${PROJECT_BINARY_DIR}/generated)
    file(CONFIGURE OUTPUT ${root}/${layer}/${name}.h CONTENT [[
#pragma once

#include "base/EmbeddedFiles.h"

namespace tarn {
extern const TEmbeddedFiles @name@;
}
]] @ONLY)
    file(CONFIGURE OUTPUT ${root}/${layer}/${name}.cpp CONTENT [[
#include "@layer@/@name@.h"

@data@
static constexpr tarn::TEmbeddedFile Files[] = {
@rows@};

constinit const tarn::TEmbeddedFiles tarn::@name@{Files};
]] @ONLY)

    list(TRANSFORM files PREPEND ${folder}/)
    set_source_files_properties(${root}/${layer}/${name}.cpp PROPERTIES OBJECT_DEPENDS "${files}")
    target_sources(tarn_${layer} PRIVATE ${root}/${layer}/${name}.cpp)
    target_include_directories(tarn_${layer} PUBLIC ${root})
endfunction()

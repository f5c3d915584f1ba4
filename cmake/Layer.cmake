# tarn_layer(NAME [LAYERS layer...] [LIBRARIES target...])
#
# Makes the static library tarn_NAME from the sources below the calling folder, and the test program NAME_tests from
# those below tests/NAME. LAYERS names every layer whose headers it includes (tools/check-layers holds it to that);
# LIBRARIES are the outside libraries that its sources, but not its headers, use.
function(tarn_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LAYERS;LIBRARIES")
    list(TRANSFORM arg_LAYERS PREPEND tarn_)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(tarn_${name} STATIC ${sources})
    set_target_properties(tarn_${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(tarn_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tarn_${name} PUBLIC ${arg_LAYERS} PRIVATE ${arg_LIBRARIES})

    tarn_tests(${name} tarn_${name} ${arg_LIBRARIES})

    if(name STREQUAL "x3d" OR "tarn_x3d" IN_LIST arg_LAYERS)
        tarn_precompile_nodes(${name})
        # Clang 14 wants the protected destructor of a field at a delete that goes through the destroying operator
        # delete, which calls the destructor itself.
        if(CMAKE_BUILD_TYPE STREQUAL "Fuzz")
            target_compile_options(tarn_${name} PRIVATE -fno-access-control)
        endif()
    endif()
endfunction()

# Nearly every source that works on graphs includes the node model, and would spend half its time parsing it.
function(tarn_precompile_nodes name)
    set(headers <base/Lists.h> <base/Log.h> <base/text/StringMap.h> <math/Box.h> <x3d/graph/Node.h> <functional> <map>)
    target_precompile_headers(tarn_${name} PRIVATE ${headers})
    if(TARGET ${name}_tests)
        target_precompile_headers(${name}_tests PRIVATE ${headers} <gmock/gmock.h>)
    endif()
endfunction()

# tarn_tests(NAME target...)
#
# Makes the test program NAME_tests from the sources below tests/NAME, linked with the given targets.
function(tarn_tests name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()

    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    # Tests spend their time compiling, not running.
    target_compile_options(${name}_tests PRIVATE -O0)
    set_property(GLOBAL APPEND PROPERTY TARN_TEST_PROGRAMS ${name}_tests)
endfunction()

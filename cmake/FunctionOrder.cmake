# The functions that pictures and conversions run lie together at the start of the program's code, where the others
# would strew them: the system maps a program's code some 64 kB or more at a time around each page that runs, so that a
# picture of one triangle held 6.5 MB of the 7.4 MB of code, and holds about 2 MB with them together. The names are
# those of cmake/FrequentFunctions.txt, which tools/frequent-functions writes; a name that no longer names a function
# places nothing. Only GNU ld places them, through its own default script with their sections put first in `.text`: a
# section of code beside `.text` would hide their names from valgrind.
function(tarn_order_functions target)
    set(list ${PROJECT_SOURCE_DIR}/cmake/FrequentFunctions.txt)
    if(NOT TARN_PACKED_RELOCATIONS OR NOT EXISTS ${list})
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})

    # The linker prints the script that it would use for a program linked with these options.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fuse-ld=bfd -Wl,-z,pack-relative-relocs -Wl,--verbose -x c /dev/null
                            -o ${CMAKE_CURRENT_BINARY_DIR}/${target}-script-probe
                    OUTPUT_VARIABLE verbose ERROR_QUIET RESULT_VARIABLE ignored)
    set(rule "==================================================")
    string(FIND "${verbose}" "${rule}\n" start)
    string(FIND "${verbose}" "\n${rule}" end REVERSE)
    set(anchor "    *(.text.hot .text.hot.*)\n")
    if(start EQUAL -1 OR end LESS_EQUAL start)
        message(STATUS "The linker shows no default script: the frequent functions are not placed together")
        return()
    endif()
    string(LENGTH "${rule}\n" skip)
    math(EXPR start "${start} + ${skip}")
    math(EXPR length "${end} - ${start}")
    string(SUBSTRING "${verbose}" ${start} ${length} script)
    string(FIND "${script}" "${anchor}" at)
    if(at EQUAL -1)
        message(STATUS "The linker's default script has no hot code: the frequent functions are not placed together")
        return()
    endif()

    # With -ffunction-sections each function has a section of its own, named for it.
    file(STRINGS ${list} names REGEX "^[A-Za-z_][A-Za-z0-9_.]*$")
    list(TRANSFORM names REPLACE "(.+)" "    *(.text.\\1)\n")
    list(JOIN names "" sections)
    string(REPLACE "${anchor}" "${sections}${anchor}" script "${script}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}.ld.new "${script}\n")
    # Copied only when it changed, so that configuring again links nothing anew.
    configure_file(${CMAKE_CURRENT_BINARY_DIR}/${target}.ld.new ${CMAKE_CURRENT_BINARY_DIR}/${target}.ld COPYONLY)
    target_link_options(${target} PRIVATE LINKER:-T,${CMAKE_CURRENT_BINARY_DIR}/${target}.ld)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${target}.ld)
endfunction()

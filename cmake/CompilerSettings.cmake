set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_SANITIZE
    "-Og -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS")

# For Clang only: libFuzzer follows the paths through all code, and the sanitizers watch them.
set(CMAKE_CXX_FLAGS_FUZZ "-O1 -g1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all")

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror -Wno-missing-field-initializers)

# GCC 12 raises these falsely inside std::string, std::vector and std::optional.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
endif()

# Geometry must round alike on every processor, so a * b + c is never fused.
add_compile_options(-ffp-contract=off)

add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections LINKER:--as-needed)

# Relative relocations packed: the loader then reads a hundredth of what it reads otherwise, which was most of what a
# small conversion touched of the program. mold 1.10 packs them without marking the program for the C library, which
# then refuses to start it; GNU ld marks it. mold links the rest of the time.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=bfd;LINKER:-z,pack-relative-relocs" TARN_PACKED_RELOCATIONS)
find_program(MOLD_PROGRAM mold)
if(TARN_PACKED_RELOCATIONS)
    add_link_options(-fuse-ld=bfd LINKER:-z,pack-relative-relocs)
elseif(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

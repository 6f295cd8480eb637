# The stub's own toolchain: clang 14 and lld for 32-bit Windows, on mingw-w64's headers and import
# libraries. On the same sources clang's code is about 3 KiB smaller than GCC's; the rest of the Windows
# build (test programs, tlvbuild.exe) stays on mingw-i686.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_OBJCOPY i686-w64-mingw32-objcopy)
# Archives of LTO objects need an index of their bitcode symbols, which only LLVM's archiver writes.
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
# mingw-w64's tree as the system root keeps the host's /usr/include and /usr/lib out of the search.
set(CMAKE_SYSROOT /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
# clang does not find Debian's GCC for mingw-w64 (its folder is named 12-posix, not by a version), so
# libgcc (stack probes, 64-bit division) is named by the folder that the GCC driver reports.
execute_process(COMMAND i686-w64-mingw32-gcc-posix -print-libgcc-file-name
                OUTPUT_VARIABLE TLV_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(TLV_LIBGCC_DIR ${TLV_LIBGCC} DIRECTORY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${TLV_LIBGCC_DIR}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

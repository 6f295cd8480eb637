# The Windows builds. Configured with mingw-i686.cmake (GCC), this makes the Windows-side tests, the test
# tools that run under Wine and tlvbuild.exe, and it builds the stub in a sub-build of its own configured
# with clang-i686.cmake: clang's code for the stub is about 3 KiB smaller than GCC's, and one CMake
# project has one compiler per language. Both put their programs in bin/.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The stub's own build. It writes stub.exe and stub.map into TLV_STUB_OUTPUT_DIR (the GCC build's
  # folder when it is the sub-build), so that they are where they always were.
  set(TLV_STUB_BUILD ON)
  if(TLV_STUB_OUTPUT_DIR)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TLV_STUB_OUTPUT_DIR}/bin)
  else()
    set(TLV_STUB_OUTPUT_DIR ${CMAKE_BINARY_DIR})
  endif()
  # Code generation for size, shared by the stub and its zlib (both optimised as one at link time).
  # 4-byte stack alignment (the stub calls nothing that needs more) and no frame pointer: every function
  # pointer that Windows calls, or that points into Windows, must spell out its calling convention
  # (WINAPI, CALLBACK), or a stdcall callee leaves the stack off by its arguments. Switches as compare
  # chains: shorter than jump tables plus their tables in .rdata. No built-in string and memory
  # functions: calls to the stub's own small loops (startup/runtime.cpp) are shorter than the inline
  # copies and comparisons the compiler otherwise writes (148 bytes over the whole stub). Constant
  # arrays inside functions are kept once instead of being built on the stack at every call.
  set(TLV_STUB_CODE_FLAGS
    -Oz -flto -march=i486 -mstack-alignment=4 -fomit-frame-pointer -fno-jump-tables -fno-builtin
    -fmerge-all-constants
    -fno-asynchronous-unwind-tables -ffunction-sections)
  include(cmake/zlib.cmake)
  add_subdirectory(src)
  return()
endif()

include(cmake/zlib.cmake)
set(TLV_STUB_PATH ${CMAKE_BINARY_DIR}/bin/stub.exe)
include(ExternalProject)
ExternalProject_Add(stub
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/stub-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/clang-i686.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DTLV_ZLIB_DIR=${TLV_ZLIB_DIR}
    -DTLV_STUB_OUTPUT_DIR=${CMAKE_BINARY_DIR}
    -DTLV_DIALOG_PACK=${TLV_DIALOG_PACK}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TLV_STUB_PATH})
add_subdirectory(src)
add_subdirectory(tests/wine)
add_subdirectory(builder)

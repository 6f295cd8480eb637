# The Windows build: the stub, the Windows-side tests and the test tools that run under Wine.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Code generation for size, shared by the stub and its zlib. The stub keeps 4-byte stack alignment (it
# calls nothing that needs more) and has no frame pointer: every function pointer that Windows calls, or
# that points into Windows, must spell out its calling convention (WINAPI, CALLBACK), or a stdcall callee
# leaves the stack off by its arguments.
set(TLV_STUB_CODE_FLAGS
  -Os -march=i486 -mpreferred-stack-boundary=2 -fomit-frame-pointer -fno-inline-functions-called-once
  -fno-asynchronous-unwind-tables -ffunction-sections -fno-ident)
include(cmake/zlib.cmake)
add_subdirectory(src)
add_subdirectory(tests/wine)
add_subdirectory(builder)

# The Windows build: the stub, the Windows-side tests and the test tools that run under Wine.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
include(cmake/zlib.cmake)
add_subdirectory(src)
add_subdirectory(tests/wine)
add_subdirectory(builder)

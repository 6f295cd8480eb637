# The host build: the pure stub logic and its unit tests, the package writer, the end-to-end tests that
# drive the Windows build under Wine, the fuzzer, and the checks on the stub.
include(ExternalProject)
include(CTest)

option(TLV_SANITIZE "Build host code with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(TLV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

# The Windows build, cross-compiled as a sub-build.
set(TLV_WINDOWS_BUILD_DIR ${CMAKE_BINARY_DIR}/windows)
set(TLV_WINDOWS_BIN_DIR ${TLV_WINDOWS_BUILD_DIR}/bin)
set(TLV_STUB_PATH ${TLV_WINDOWS_BIN_DIR}/stub.exe)
# The host tool that packs the dialog templates; the Windows build runs it.
add_subdirectory(builder/dialog_pack)
ExternalProject_Add(windows
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TLV_WINDOWS_BUILD_DIR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DTLV_ZLIB_DIR=${CMAKE_BINARY_DIR}/zlib-src
    -DTLV_DIALOG_PACK=$<TARGET_FILE:tlv_dialog_pack>
  DEPENDS tlv_dialog_pack
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TLV_STUB_PATH})

# A prepared Wine prefix; every test run copies it into a fresh prefix of its own.
set(TLV_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
add_custom_command(OUTPUT ${TLV_WINE_TEMPLATE}/.tlv-template-complete
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TLV_WINE_TEMPLATE}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-template.sh ${TLV_WINE_TEMPLATE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/wine-template.sh
  COMMENT "Preparing the Wine prefix template")
add_custom_target(wine_template ALL DEPENDS ${TLV_WINE_TEMPLATE}/.tlv-template-complete)

add_subdirectory(src)
add_subdirectory(builder/writer)
add_subdirectory(builder)
add_subdirectory(tests)


# The fuzzer: a clang sub-build of tests/fuzz, with a seed corpus that the package writer makes.
find_program(TLV_CLANGXX clang++)
if(TLV_CLANGXX)
  set(TLV_FUZZ_BUILD_DIR ${CMAKE_BINARY_DIR}/fuzz)
  ExternalProject_Add(fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz
    BINARY_DIR ${TLV_FUZZ_BUILD_DIR}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TLV_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_executable(make_fuzz_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/make_seeds.cpp)
  target_link_libraries(make_fuzz_seeds PRIVATE tlv_writer)
  set(TLV_FUZZ_SECONDS 60 CACHE STRING "How long the fuzz test runs")
  add_test(NAME fuzz.package_reader
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz.sh ${TLV_FUZZ_BUILD_DIR}/fuzz_package
                   $<TARGET_FILE:make_fuzz_seeds> ${CMAKE_BINARY_DIR}/fuzz-corpus ${TLV_FUZZ_SECONDS})
  # The walks that hostile input reaches after the package is read: a shorter run each.
  set(TLV_FUZZ_WALK_SECONDS 30 CACHE STRING "How long each of the file-table, install-log and variables fuzz tests runs")
  foreach(kind file_table install_log variables)
    string(REPLACE "_" "-" seed_kind ${kind})
    add_test(NAME fuzz.${kind}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz.sh ${TLV_FUZZ_BUILD_DIR}/fuzz_${kind}
                     $<TARGET_FILE:make_fuzz_seeds> ${CMAKE_BINARY_DIR}/fuzz-corpus-${seed_kind}
                     ${TLV_FUZZ_WALK_SECONDS} ${seed_kind})
  endforeach()
else()
  message(WARNING "clang++ not found: the fuzzer is not built")
endif()

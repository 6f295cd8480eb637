# zlib for the stub: only inflate and adler32, built from Debian's zlib source package with the stub's
# size flags. No gzip, no default allocators (Z_SOLO): the stub hands zlib its private heap.
if(NOT TLV_ZLIB_DIR)
  set(TLV_ZLIB_DIR ${CMAKE_BINARY_DIR}/zlib-src)
endif()
if(NOT EXISTS ${TLV_ZLIB_DIR}/inflate.c)
  message(STATUS "Unpacking Debian's zlib source into ${TLV_ZLIB_DIR}")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-zlib.sh ${TLV_ZLIB_DIR}
                  RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Could not get zlib's source; run scripts/install-deps.sh first.")
  endif()
endif()

add_library(tlv_zlib STATIC
  ${TLV_ZLIB_DIR}/inflate.c
  ${TLV_ZLIB_DIR}/inffast.c
  ${TLV_ZLIB_DIR}/inftrees.c
  ${TLV_ZLIB_DIR}/adler32.c
  ${TLV_ZLIB_DIR}/zutil.c)
target_compile_definitions(tlv_zlib PUBLIC Z_SOLO NO_GZIP)
# The fixed Huffman tables are built on first use instead of carried as 2 KiB of constants. zlib warns
# that the first use must not race; the settings are always inflated on the main thread before the
# install worker starts, so the tables exist before a second thread could inflate.
target_compile_definitions(tlv_zlib PRIVATE BUILDFIXED)
target_include_directories(tlv_zlib SYSTEM PUBLIC ${TLV_ZLIB_DIR})
target_compile_options(tlv_zlib PRIVATE ${TLV_STUB_CODE_FLAGS} -w)

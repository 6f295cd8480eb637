# zlib from Debian's source package, unpacked at configure time. The GCC build compiles the whole of it
# for tlvbuild.exe and the Windows-side tests (builder/CMakeLists.txt); the stub's build compiles only the
# callback inflater (infback.c, half the code of inflate.c), with the stub's size flags: no gzip and no
# default allocators (Z_SOLO, the stub hands zlib its private heap). It reads bare deflate data, so it needs
# no Adler-32 of zlib's: the stub checks the zlib header itself (package/inflate_buffer.cpp).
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
if(NOT TLV_STUB_BUILD)
  return()
endif()

# The stub's own copies of infback.c and inftrees.c, derived here from the unpacked sources (which stay
# as they are: the Windows build's full zlib compiles them too). Five changes, none touching what
# inflate returns or how it decodes:
# - the fixed tables' first-use flag starts at zero instead of one, so that zlib brings no initialised
#   data (its 4 bytes would cost the stub a 512-byte file block);
# - the error messages are not set (about 600 bytes of text): the stub tells a damaged package by the
#   return code and never reads strm->msg, which stays null;
# - in infback.c, the input macro's failure path (input ran out) is written once at the end of
#   inflateBack and jumped to, instead of once at each of its many uses (48 bytes);
# - inflateBack decodes every length and distance itself instead of handing long stretches to
#   inflate_fast (inffast.c), the speed-up that repeats the same decoding: 1.5 KiB less code for about
#   a third more time spent inflating (16 MB: 55 against 72 ms on the build machine);
# - the constant tables that inflating reads (the code-length order in infback.c, the length and
#   distance bases in inftrees.c) live in the code's section: the stub's other constants are inflated
#   at start-up by this very code (startup/packed_constants.cpp), so these cannot be among them.
# A zlib release whose text no longer matches stops the configure instead of quietly growing the stub.
set(TLV_ZLIB_STUB_DIR ${CMAKE_BINARY_DIR}/zlib-stub)
set(TLV_ZLIB_MESSAGE "strm->msg = \\(char \\*\\)\"[^\"]*\";")

function(tlv_replace_in_zlib text_var name from to)
  string(FIND "${${text_var}}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "zlib's ${name} lacks '${from}', which the stub's copy changes")
  endif()
  string(REPLACE "${from}" "${to}" changed "${${text_var}}")
  set(${text_var} "${changed}" PARENT_SCOPE)
endfunction()

function(tlv_derive_zlib_source name)
  set(source ${TLV_ZLIB_DIR}/${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  if(name STREQUAL "infback.c")
    string(REGEX MATCHALL "${TLV_ZLIB_MESSAGE}" messages "${text}")
    if(NOT messages)
      message(FATAL_ERROR "zlib's ${name} sets no error message the way the stub's copy expects")
    endif()
    string(REGEX REPLACE "${TLV_ZLIB_MESSAGE}" "" text "${text}")
    tlv_replace_in_zlib(text ${name} "static int virgin = 1;" "static int built;")
    tlv_replace_in_zlib(text ${name} "if (virgin) {" "if (!built) {")
    tlv_replace_in_zlib(text ${name} "virgin = 0;" "built = 1;")
    tlv_replace_in_zlib(text ${name} [=[
            if (have == 0) { \
                next = Z_NULL; \
                ret = Z_BUF_ERROR; \
                goto inf_leave; \
            } \]=] [=[
            if (have == 0) goto pull_failed; \]=])
    tlv_replace_in_zlib(text ${name} [=[
    /* Write leftover output and return unused input */
  inf_leave:]=] [=[
  pull_failed:
    next = Z_NULL;
    ret = Z_BUF_ERROR;

    /* Write leftover output and return unused input */
  inf_leave:]=])
    tlv_replace_in_zlib(text ${name} [=[
            /* use inflate_fast() if we have enough input and output */
            if (have >= 6 && left >= 258) {
                RESTORE();
                if (state->whave < state->wsize)
                    state->whave = state->wsize - left;
                inflate_fast(strm, state->wsize);
                LOAD();
                break;
            }
]=] "")
  endif()
  if(name STREQUAL "infback.c")
    set(tables "order[19]")
  else()
    set(tables "lbase[31]" "lext[31]" "dbase[32]" "dext[32]")
  endif()
  foreach(table ${tables})
    tlv_replace_in_zlib(text ${name} "static const unsigned short ${table}"
                        "static const unsigned short __attribute__((section(\".ztab\"))) ${table}")
  endforeach()
  # Written only when it changes, so that a new configure does not rebuild zlib.
  file(WRITE ${TLV_ZLIB_STUB_DIR}/${name}.new "${text}")
  configure_file(${TLV_ZLIB_STUB_DIR}/${name}.new ${TLV_ZLIB_STUB_DIR}/${name} COPYONLY)
endfunction()
tlv_derive_zlib_source(infback.c)
tlv_derive_zlib_source(inftrees.c)

add_library(tlv_zlib STATIC
  ${TLV_ZLIB_STUB_DIR}/infback.c
  ${TLV_ZLIB_STUB_DIR}/inftrees.c
  ${TLV_ZLIB_DIR}/zutil.c)
target_compile_definitions(tlv_zlib PUBLIC Z_SOLO NO_GZIP)
# The fixed Huffman tables are built on first use instead of carried as 2 KiB of constants. zlib warns
# that the first use must not race; the settings are always inflated on the main thread before the
# install worker starts, so the tables exist before a second thread could inflate.
target_compile_definitions(tlv_zlib PRIVATE BUILDFIXED)
target_include_directories(tlv_zlib SYSTEM PUBLIC ${TLV_ZLIB_DIR})
target_compile_options(tlv_zlib PRIVATE ${TLV_STUB_CODE_FLAGS} -fno-ident -w)

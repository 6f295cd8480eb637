# tlv_short_import_libraries(OUT_VAR NAME...): import libraries in lld's short format, made at configure
# time from mingw-w64's libNAME.a, in the order given (scripts/short-import-lib.py says why the stub
# wants them). OUT_VAR receives their paths.
function(tlv_short_import_libraries out_var)
  find_program(TLV_LLVM_NM NAMES llvm-nm-14 REQUIRED)
  find_program(TLV_LLVM_DLLTOOL NAMES llvm-dlltool-14 REQUIRED)
  set(script ${CMAKE_SOURCE_DIR}/scripts/short-import-lib.py)
  set(folder ${CMAKE_BINARY_DIR}/import-libs)
  file(MAKE_DIRECTORY ${folder})
  set(libraries "")
  foreach(name ${ARGN})
    find_library(TLV_MINGW_${name} NAMES lib${name}.a REQUIRED)
    string(TOUPPER ${name} dll)
    set(library ${folder}/lib${name}.a)
    execute_process(COMMAND python3 ${script} ${TLV_LLVM_NM} ${TLV_LLVM_DLLTOOL} ${TLV_MINGW_${name}}
                            ${dll}.dll ${library}.new
                    COMMAND_ERROR_IS_FATAL ANY)
    # Replaced only when it changes, so that a new configure does not relink the stub.
    configure_file(${library}.new ${library} COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TLV_MINGW_${name}} ${script})
    list(APPEND libraries ${library})
  endforeach()
  set(${out_var} ${libraries} PARENT_SCOPE)
endfunction()

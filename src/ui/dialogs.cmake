# The dialog templates: readable descriptions (dialog_descriptions.cpp), packed at build time by the host
# tool tlv_dialog_pack (builder/dialog_pack) into the catalogue and expanded there (dialog_templates.cpp)
# into the finished templates of the blob that the program carries. Sets TLV_DIALOG_SOURCES for the
# Windows builds (the stub and tlv_stub_win).

if(NOT TLV_STUB_BUILD)
  # The descriptions: for the packer, and for the tests that hold the dialogs against them.
  add_library(tlv_dialog_descriptions STATIC ${CMAKE_CURRENT_LIST_DIR}/dialog_descriptions.cpp)
  target_include_directories(tlv_dialog_descriptions PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_compile_features(tlv_dialog_descriptions PUBLIC cxx_std_17)
endif()

if(NOT WIN32)
  # The expander alone, for the host unit tests.
  add_library(tlv_dialog_templates STATIC ${CMAKE_CURRENT_LIST_DIR}/dialog_templates.cpp)
  target_link_libraries(tlv_dialog_templates PUBLIC tlv_stub_logic)
  return()
endif()

# The packer comes from the host build (TLV_DIALOG_PACK). A Windows build configured on its own, as
# scripts/check-reproducible.sh does, builds the packer itself with the host's compiler.
set(TLV_DIALOG_PACK "" CACHE FILEPATH "The host build's tlv_dialog_pack")
if(TLV_DIALOG_PACK)
  set(dialog_pack_depends ${TLV_DIALOG_PACK})
else()
  include(ExternalProject)
  set(dialog_pack_dir ${CMAKE_BINARY_DIR}/dialog-pack-host)
  set(TLV_DIALOG_PACK ${dialog_pack_dir}/tlv_dialog_pack)
  ExternalProject_Add(dialog_pack_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/builder/dialog_pack
    BINARY_DIR ${dialog_pack_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${TLV_DIALOG_PACK})
  set(dialog_pack_depends dialog_pack_host ${TLV_DIALOG_PACK})
endif()

set(TLV_DIALOG_BLOB_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/dialog_blob.cpp)
set(TLV_DIALOG_BLOB ${CMAKE_CURRENT_BINARY_DIR}/dialog_blob.bin)
# The stub carries only the templates it shows; the Windows-side tests and previews get them all.
set(dialog_pack_options)
if(TLV_STUB_BUILD)
  set(dialog_pack_options --shown-only)
endif()
add_custom_command(OUTPUT ${TLV_DIALOG_BLOB_SOURCE} ${TLV_DIALOG_BLOB}
  COMMAND ${TLV_DIALOG_PACK} ${dialog_pack_options} ${TLV_DIALOG_BLOB_SOURCE} ${TLV_DIALOG_BLOB}
  DEPENDS ${dialog_pack_depends}
  COMMENT "Packing the dialog templates"
  VERBATIM)

set(TLV_DIALOG_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/packed_dialogs.cpp
  ${TLV_DIALOG_BLOB_SOURCE})

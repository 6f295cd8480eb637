# The dialog templates: readable descriptions (dialog_descriptions.cpp), packed at build time by the host
# tool tlv_dialog_pack (builder/dialog_pack) into one zlib blob, and the expander that turns the blob back
# into dialog templates.

# The descriptions: for the packer, and for the tests that hold the dialogs against them.
add_library(tlv_dialog_descriptions STATIC ${CMAKE_CURRENT_LIST_DIR}/dialog_descriptions.cpp)
target_include_directories(tlv_dialog_descriptions PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(tlv_dialog_descriptions PUBLIC cxx_std_17)

if(NOT WIN32)
  # The expander alone, for the host unit tests.
  add_library(tlv_dialog_templates STATIC ${CMAKE_CURRENT_LIST_DIR}/dialog_templates.cpp)
  target_link_libraries(tlv_dialog_templates PUBLIC tlv_stub_logic)
  return()
endif()

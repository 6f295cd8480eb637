#include "setup_fixtures.h"

#include "host_files.h"

namespace tlv_e2e {

tlv::SettingsStream ProductSettings(const std::string& short_name, const std::string& full_name,
                                    std::uint8_t install_flags) {
  tlv::SettingsStream settings;
  tlv::ProductRecord product;
  product.shortName = short_name;
  product.fullName = full_name;
  product.installFlags = install_flags;
  settings.AddProduct(product);
  return settings;
}

tlv::SetupProgramContents ContentsWithStub() {
  tlv::SetupProgramContents contents;
  contents.stub = ReadHostFile(TLV_STUB_PATH);
  return contents;
}

}  // namespace tlv_e2e

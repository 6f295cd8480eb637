// A small streaming JSON writer: objects and arrays are opened and closed
// in order, commas and indentation come by themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tlvbuild {

class JsonWriter {
 public:
  void BeginObject(std::string_view key = {});
  void EndObject();
  void BeginArray(std::string_view key = {});
  void EndArray();
  void String(std::string_view key, std::string_view value);
  void Number(std::string_view key, std::uint64_t value);
  void SignedNumber(std::string_view key, std::int64_t value);
  void Bool(std::string_view key, bool value);
  // Inside an array: elements without keys.
  void StringElement(std::string_view value);

  const std::string& text() const { return text_; }

 private:
  void StartValue(std::string_view key);
  void AppendQuoted(std::string_view text);

  std::string text_;
  std::vector<bool> hasItems_;  // per open container
};

}  // namespace tlvbuild

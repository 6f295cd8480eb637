/*
 * Builds JSON text in text_ by appending each value as soon as it is written. hasItems_ holds one
 * flag per open object or array: StartValue reads it to decide on a comma, and EndObject and
 * EndArray read it to decide on a newline before the closing bracket. Calls must nest, so each
 * Begin needs its End, closed in reverse order.
 */
#include "json_writer.h"

#include <cstdio>

namespace tlvbuild {

// Inside a container, a comma goes before every value except the first, and each value starts on a
// new line indented two spaces per open container. At the top level nothing is added. An empty key
// writes no key at all, which is how array elements are written.
void JsonWriter::StartValue(std::string_view key) {
  if (!hasItems_.empty()) {
    if (hasItems_.back()) text_ += ",";
    hasItems_.back() = true;
    text_ += "\n" + std::string(hasItems_.size() * 2, ' ');
  }
  if (!key.empty()) {
    AppendQuoted(key);
    text_ += ": ";
  }
}

void JsonWriter::AppendQuoted(std::string_view text) {
  text_ += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          text_ += escaped;
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

void JsonWriter::BeginObject(std::string_view key) {
  StartValue(key);
  text_ += "{";
  hasItems_.push_back(false);
}

// Precondition: a container is open. An empty object closes as "{}" on the same line, and only
// closing the outermost object adds a final newline. Example: BeginObject(); String("a","x");
// EndObject() gives "{\n  \"a\": \"x\"\n}\n".
void JsonWriter::EndObject() {
  const bool items = hasItems_.back();
  hasItems_.pop_back();
  if (items) text_ += "\n" + std::string(hasItems_.size() * 2, ' ');
  text_ += "}";
  if (hasItems_.empty()) text_ += "\n";
}

void JsonWriter::BeginArray(std::string_view key) {
  StartValue(key);
  text_ += "[";
  hasItems_.push_back(false);
}

void JsonWriter::EndArray() {
  const bool items = hasItems_.back();
  hasItems_.pop_back();
  if (items) text_ += "\n" + std::string(hasItems_.size() * 2, ' ');
  text_ += "]";
}

void JsonWriter::String(std::string_view key, std::string_view value) {
  StartValue(key);
  AppendQuoted(value);
}

void JsonWriter::Number(std::string_view key, std::uint64_t value) {
  StartValue(key);
  text_ += std::to_string(value);
}

void JsonWriter::SignedNumber(std::string_view key, std::int64_t value) {
  StartValue(key);
  text_ += std::to_string(value);
}

void JsonWriter::Bool(std::string_view key, bool value) {
  StartValue(key);
  text_ += value ? "true" : "false";
}

void JsonWriter::StringElement(std::string_view value) {
  StartValue({});
  AppendQuoted(value);
}

}  // namespace tlvbuild

// Code page conversion through iconv, which knows the Windows code pages as
// "CP1252" and so on.
#include <errno.h>
#include <iconv.h>

#include <vector>

#include "code_page.h"

namespace tlvbuild {

namespace {

std::string CodePageName(int codePage) { return "CP" + std::to_string(codePage); }

// Length of the UTF-8 sequence that starts with `lead` (1 for bad bytes).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns the input offset where it stopped
  // (the whole length on success).
  std::size_t Convert(std::string_view input, std::string& out) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::vector<char> buffer(input.size() * 4 + 16);
    while (inLeft > 0) {
      char* outPointer = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result = iconv(handle_, &in, &inLeft, &outPointer, &outLeft);
      out.append(buffer.data(), buffer.size() - outLeft);
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) break;
    }
    return input.size() - inLeft;
  }

 private:
  iconv_t handle_;
};

}  // namespace

bool IsSupportedCodePage(int codePage) {
  Converter converter(CodePageName(codePage), "UTF-8");
  return converter.ok();
}

bool ConvertUtf8ToCodePage(std::string_view utf8, int codePage, std::string& out,
                           std::string& problem) {
  Converter converter(CodePageName(codePage), "UTF-8");
  const std::size_t stop = converter.Convert(utf8, out);
  if (stop == utf8.size()) return true;
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[stop]));
  problem = "the character \"" + std::string(utf8.substr(stop, length)) +
            "\" has no place in code page " + std::to_string(codePage);
  return false;
}

std::string DecodeFromCodePage(std::string_view text, int codePage) {
  if (IsPlainAscii(text)) return std::string(text);
  const int knownCodePage = IsSupportedCodePage(codePage) ? codePage : 1252;
  Converter converter("UTF-8", CodePageName(knownCodePage));
  std::string out;
  std::size_t done = 0;
  while (done < text.size()) {
    done += converter.Convert(text.substr(done), out);
    if (done < text.size()) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte the code page leaves undefined
      ++done;
    }
  }
  return out;
}

}  // namespace tlvbuild

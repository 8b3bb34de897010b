#include "replaynote/text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>

namespace {

// "CP932", not "SHIFT_JIS": glibc's SHIFT_JIS lacks the code page's
// extensions (circled digits) and maps 0x8160 to another tilde.
const char kCodePage[] = "CP932";
const char kQuestionMark[] = "\x81\x48";         // ？ in code page 932
const char kReplacementChar[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

size_t BoundedLength(const char* src, size_t size) {
  const void* zero = memchr(src, 0, size);
  return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - src) : size;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Judges by the first byte alone: 0xE3 gives 3. A continuation byte or an invalid lead gives 1, so
// that a skip still moves forward.
size_t Utf8SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// Converts in whole; unconvertible input is handed to skip, which appends its
// stand-in and returns how many input bytes it stands for.
template <typename Skip>
std::string Convert(const char* to, const char* from, const std::string& input, Skip skip) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  // The caller sees a failed open only as an empty string.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return out;
  }
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* o = buffer;
    size_t outLeft = sizeof buffer;
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG only means that buffer is full; the next pass goes on with it emptied.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // The cap is for input that ends inside a character: with two bytes left of a three-byte
      // one, an uncapped 3 would wrap inLeft.
      const size_t n = std::min(inLeft, skip(reinterpret_cast<const unsigned char*>(in), &out));
      in += n;
      inLeft -= n;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ExpandLineBreaks(const char* src, size_t size) {
  const size_t n = BoundedLength(src, size);
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    if (src[i] == '\n') out.push_back('\r');
    out.push_back(src[i]);
  }
  return out;
}

std::string StripCarriageReturns(const char* src, size_t size) {
  const size_t n = BoundedLength(src, size);
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (src[i] != '\r') out.push_back(src[i]);
  }
  return out;
}

std::string Cp932ToUtf8(const std::string& cp932) {
  return Convert("UTF-8", kCodePage, cp932, [](const unsigned char*, std::string* out) -> size_t {
    out->append(kReplacementChar);
    return 1;
  });
}

std::string Utf8ToCp932(const std::string& utf8, bool* replaced) {
  if (replaced != nullptr) *replaced = false;
  return Convert(kCodePage, "UTF-8", utf8, [replaced](const unsigned char* at, std::string* out) -> size_t {
    out->append(kQuestionMark);
    if (replaced != nullptr) *replaced = true;
    return Utf8SequenceLength(*at);
  });
}

size_t Cp932CutLength(const std::string& text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    // A lead byte that ends the text counts as one byte. With 'a' before a double-byte character
    // and a limit of 2, the second step would reach 3, so the result is 1.
    const size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// Replay files for the editor's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace notefiles {

inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// "ここにコメントが入ります。", the comment the game writes, in code page 932.
inline const char* DefaultComment() {
  return "\x82\xb1\x82\xb1\x82\xc9\x83\x52\x83\x81\x83\x93\x83\x67\x82\xaa\x93\xfc\x82\xe8\x82\xdc\x82\xb7\x81\x42";
}

// A replay as the game writes it: Mirela beat Tova on the arcade's hard
// course, 4 August 2006 9:05, the default comment; every byte the editor must
// keep is set to something other than zero, frame i holds 0x0100 + i and
// 0x2000 - i.
inline std::vector<uint8_t> ReplayImage(size_t frames) {
  std::vector<uint8_t> b(1112 + 4 * frames, 0);
  for (size_t i = 0; i < 1112; ++i) b[i] = static_cast<uint8_t>(0x40 + i % 61);
  PutI32(b, 0, 2103);
  memset(&b[4], 0, 20);
  memcpy(&b[4], "Velkyra ver1.0", 14);
  PutI32(b, 24, 1);
  PutI32(b, 28, 2);
  PutI32(b, 32, 0);
  PutI32(b, 36, 1);
  PutI32(b, 40, 0);
  PutI32(b, 44, 3);
  PutI32(b, 48, 4);
  PutI32(b, 52, 2);
  PutI32(b, 56, 1234);
  PutI32(b, 60, 17);
  PutI32(b, 64, 4321);
  const char* comment = DefaultComment();
  memcpy(&b[68], comment, strlen(comment) + 1);
  const int8_t date[12] = {2, 0, 0, 6, -1, 8, -1, 4, -1, 9, 0, 5};
  memcpy(&b[1092], date, 12);
  for (size_t i = 0; i < frames; ++i) {
    const uint16_t w0 = static_cast<uint16_t>(0x0100 + i), w1 = static_cast<uint16_t>(0x2000 - i);
    b[1112 + 4 * i] = static_cast<uint8_t>(w0);
    b[1113 + 4 * i] = static_cast<uint8_t>(w0 >> 8);
    b[1114 + 4 * i] = static_cast<uint8_t>(w1);
    b[1115 + 4 * i] = static_cast<uint8_t>(w1 >> 8);
  }
  return b;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// image with its comment field replaced the way an update must do it: text,
// its zero, and the rest of the field as it was.
inline std::vector<uint8_t> WithComment(std::vector<uint8_t> image, const std::string& cp932) {
  memcpy(&image[68], cp932.data(), cp932.size());
  image[68 + cp932.size()] = 0;
  return image;
}

}  // namespace notefiles

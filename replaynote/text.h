// Text of the replay file: Shift-JIS (code page 932) with LF line breaks, and
// its conversions for the window, which works in UTF-8 with CR LF in its boxes.
// No window system here.
#pragma once

#include <cstddef>
#include <string>

// src up to its first zero byte or its size bytes, whichever comes first,
// every LF turned into CR LF. Byte-wise: 0x0A and 0x0D never occur inside a
// double-byte character.
std::string ExpandLineBreaks(const char* src, size_t size);
// src up to its first zero byte or its size bytes, every CR left out.
std::string StripCarriageReturns(const char* src, size_t size);

// Code page 932 to UTF-8; a byte that starts no valid character becomes
// U+FFFD, so that damaged text still shows.
std::string Cp932ToUtf8(const std::string& cp932);
// UTF-8 to code page 932; a character the code page lacks becomes "？" and
// sets *replaced (when given).
std::string Utf8ToCp932(const std::string& utf8, bool* replaced);

// The length of the longest start of text that holds at most limit bytes and
// ends between two characters, never between the bytes of a double-byte one.
size_t Cp932CutLength(const std::string& text, size_t limit);

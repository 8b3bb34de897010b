// X-format models (text, binary and MSZIP-compressed) through assimp.
//
// assimp never sees the file as stored. We read it ourselves (inflating a
// compressed one) into its objects and hand assimp a plain text X file
// written afresh with only what a model needs: frames with their matrices,
// meshes with normals, texture coordinates and material lists, and
// materials with their texture names. Two reasons:
// - assimp 5.2 resolves a "{ Name }" material reference at list position k
//   to scene material k instead of the named one, so references are written
//   as copies of the named Material (a name not defined before is a plain
//   white material);
// - assimp trusts counts and indices (it sizes arrays from counts before it
//   reads the data and indexes vertices, normals and weights unchecked), so
//   it only gets meshes whose counts match their data and whose indices stay
//   inside their arrays. A mesh or material that breaks this makes the whole
//   file unreadable, which gives an empty model; normals or texture
//   coordinates that do not fit their mesh are left out.
// Faces of fewer than three corners are dropped. Skin weights, vertex
// colours and objects the game does not draw are left out too.
//
// A small file can declare a huge mesh, so every load has a budget for what
// it builds: the file as read and unpacked, our copy of its objects, the text
// for assimp and what assimp makes of it, projected from the counts before
// anything is built. A model past the budget loads empty, as a damaged one.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <zlib.h>

#include "kit/kit_internal.h"

namespace kit::xfile {
namespace {

// ---------------------------------------------------------------- bytes

// A model file, as stored or unpacked, is at most this big; a packed one
// unpacks to at most kMaxPackRatio times its size. Real models stay far
// below both; a bomb of repeated bytes stops there instead of filling memory.
const size_t kMaxModelBytes = size_t(64) << 20;
const size_t kMaxPackRatio = 64;

// Everything a load holds may add up to this, which keeps a process that
// loads a model below 256 MB.
const uint64_t kModelBudget = uint64_t(200) << 20;

// What assimp 5.2 builds, importing with our flags (its parse, the corners
// it gives their own vertices, triangulation, the joining of vertices and the
// pre-transform), measured at its peak and rounded up: per corner of a
// triangle (up to 470 bytes when no two corners are alike), per declared
// position, normal and texture coordinate (66 bytes for the three), per
// material of a mesh (11 KB: each one is a mesh of its own; 12.5 KB for a
// mesh of one material in a frame of its own), per frame (1.5 KB), and its
// own copy of the text with what it reads from it.
const uint64_t kImportPerCorner = 512;
const uint64_t kImportPerPosition = 40;
const uint64_t kImportPerNormal = 24;
const uint64_t kImportPerUv = 16;
const uint64_t kImportPerMesh = 2 << 10;
const uint64_t kImportPerMaterial = 12 << 10;
const uint64_t kImportPerFrame = 2 << 10;
const uint64_t kImportPerTextByte = 2;

// What is left of a load's budget; charged before the memory is taken.
class Budget {
 public:
  bool Take(uint64_t bytes) {
    if (bytes > left_) {
      left_ = 0;
      exhausted_ = true;
      return false;
    }
    left_ -= bytes;
    return true;
  }
  bool Exhausted() const { return exhausted_; }

 private:
  uint64_t left_ = kModelBudget;
  bool exhausted_ = false;
};

// Whole file, or empty when it cannot be read (or is beyond any model's size).
std::vector<char> ReadWholeFile(const char* path) {
  std::vector<char> data;
  FILE* f = LunaOpenFile(path, "rb");
  if (!f) return data;
  // Sized once from the file's length: growing by doubling would hold
  // twice the file for a moment.
  off_t length = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : -1;
  if (length >= 0 && size_t(length) <= kMaxModelBytes && fseeko(f, 0, SEEK_SET) == 0) {
    data.resize(size_t(length));
    data.resize(fread(data.data(), 1, data.size(), f));
  }
  fclose(f);
  return data;
}

struct Header {
  bool binary = false;
  bool compressed = false;
  int floatSize = 4;
};

bool ReadHeader(const std::vector<char>& file, Header* h) {
  if (file.size() < 16 || memcmp(file.data(), "xof ", 4) != 0) return false;
  const char* format = file.data() + 8;
  if (!memcmp(format, "txt ", 4)) {
    *h = {false, false, 4};
  } else if (!memcmp(format, "bin ", 4)) {
    *h = {true, false, 4};
  } else if (!memcmp(format, "tzip", 4)) {
    *h = {false, true, 4};
  } else if (!memcmp(format, "bzip", 4)) {
    *h = {true, true, 4};
  } else {
    return false;
  }
  if (!memcmp(file.data() + 12, "0064", 4))
    h->floatSize = 8;
  else if (memcmp(file.data() + 12, "0032", 4) != 0)
    return false;
  return true;
}

uint16_t Get16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
uint32_t Get32(const char* p) {
  return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
         uint32_t(uint8_t(p[3])) << 24;
}

// MSZIP: after the 16-byte header a 32-bit size, then blocks of a 16-bit
// inflated size, a 16-bit stored size counting the "CK" that starts the
// block, and one raw deflate stream that may refer back into the previous
// block's output. Returns the file with a plain header, or empty on damage
// or when the blocks claim more than the budget.
std::vector<char> Inflate(const std::vector<char>& file, const Header& h, Budget& memory) {
  const size_t headSize = h.binary ? 16 : 17;
  size_t at = 20;
  if (file.size() < at) return {};
  // The block heads give the whole size before anything is unpacked.
  size_t total = 0;
  for (size_t b = at; b + 6 <= file.size();) {
    uint16_t stored = Get16(&file[b + 2]);
    if (stored < 2) return {};
    total += Get16(&file[b]);
    b += 6 + size_t(stored) - 2;
  }
  const size_t budget = std::min(kMaxModelBytes, std::max<size_t>(file.size(), 65536) * kMaxPackRatio);
  if (total == 0 || total > budget || !memory.Take(headSize + total)) return {};

  std::vector<char> out(file.begin(), file.begin() + 16);
  memcpy(out.data() + 8, h.binary ? "bin " : "txt ", 4);
  // A plain text file's header is a line of its own; the packed text
  // starts right after the header.
  if (!h.binary) out.push_back('\n');
  out.reserve(headSize + total);
  size_t previous = headSize;  // start of the previous block's output
  while (at + 6 <= file.size()) {
    uint16_t inflated = Get16(&file[at]);
    uint16_t stored = Get16(&file[at + 2]);
    if (stored < 2 || file[at + 4] != 'C' || file[at + 5] != 'K') return {};
    size_t dataAt = at + 6, dataSize = size_t(stored) - 2;
    if (dataAt + dataSize > file.size()) return {};
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
    size_t start = out.size();
    bool ok = true;
    if (start > headSize) {
      size_t dictSize = std::min<size_t>(start - previous, 32768);
      ok = inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(out.data() + start - dictSize), uInt(dictSize)) ==
           Z_OK;
    }
    out.resize(start + inflated);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + dataAt));
    z.avail_in = uInt(dataSize);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    z.avail_out = inflated;
    if (ok && inflated > 0) {
      int r = inflate(&z, Z_FINISH);
      ok = (r == Z_STREAM_END || r == Z_BUF_ERROR) && z.avail_out == 0;
    }
    inflateEnd(&z);
    if (!ok) return {};
    previous = start;
    at = dataAt + dataSize;
  }
  // Fewer than a block head's bytes after the last block are ignored.
  return out;
}

// ---------------------------------------------------------------- tokens

// A number is no token of its own: a run of them (in text with the
// separators and comments between them, in binary one list) is one token,
// and each number is read from the file's bytes when the objects are
// written. Words and strings are read from the bytes too, so a token costs
// 16 bytes whatever it holds; a file of more tokens than any model has is
// refused before they add up.
const size_t kMaxTokens = size_t(1) << 20;

struct Token {
  enum Kind : uint8_t { WORD, STRING, GUID, OPEN, CLOSE, NUMBERS, OTHER } kind;
  // Where the text of a WORD or STRING lies (see TextOf); for binary
  // NUMBERS the bytes per value, 0 in text.
  enum Form : uint8_t { TEXT_WORD, TEXT_STRING, BINARY_NAME, BINARY_STRING, TEMPLATE } form = TEXT_WORD;
  uint8_t valueSize = 0;
  bool separated = false;  // text NUMBERS: a ';' or ',' followed the last number
  uint32_t begin, end;     // bytes of the file; text NUMBERS: first number's start to last one's end
  uint32_t count = 0;      // NUMBERS: how many
};
static_assert(sizeof(Token) == 16);

struct Number {
  bool integer;  // usable where the format wants a count or an index
  uint32_t value;
  double real;
};

struct TokenStream {
  std::vector<Token> tokens;
  const char* bytes = nullptr;  // the file the tokens point into
  size_t size = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool EndsTextWord(char c) { return IsSpace(c) || c == ';' || c == ',' || c == '{' || c == '}'; }
bool StartsTextNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

std::string TextOf(const Token& t, const TokenStream& ts) {
  const char* p = ts.bytes;
  switch (t.form) {
    case Token::TEXT_WORD: return std::string(p + t.begin, p + t.end);
    case Token::TEXT_STRING: {
      // The closing quote, when the file has one before its end.
      bool closed = t.end - t.begin >= 2 && p[t.end - 1] == '"';
      return std::string(p + t.begin + 1, p + t.end - (closed ? 1 : 0));
    }
    case Token::BINARY_NAME: return std::string(p + t.begin + 6, p + t.end);
    case Token::BINARY_STRING: return std::string(p + t.begin + 6, p + t.end - 2);
    case Token::TEMPLATE: return "template";
  }
  return {};
}

// One text word that starts like a number.
Number TextNumber(const char* w, size_t size) {
  char c = w[0];
  Number n{false, 0, 0.0};
  size_t at = (c == '-' || c == '+') ? 1 : 0;
  bool allDigits = at < size && std::all_of(w + at, w + size, [](char d) { return d >= '0' && d <= '9'; });
  if (allDigits && size - at <= 10) {
    uint64_t v = 0;
    std::from_chars(w + at, w + size, v);
    if (v <= 0xFFFFFFFFu) n = {true, c == '-' ? uint32_t(0u - uint32_t(v)) : uint32_t(v), 0.0};
    n.real = c == '-' ? -double(v) : double(v);
  } else {
    // Anything but a whole number ("1.#IND00", some exporters' NaN) reads as 0.
    double v = 0;
    auto r = std::from_chars(w + at, w + size, v);
    if (r.ec == std::errc() && r.ptr == w + size) n.real = c == '-' ? -v : v;
  }
  if (!std::isfinite(n.real)) n.real = 0;
  return n;
}

// Readers of the format take binary numbers as untyped 32-bit words: a count
// may stand in a float list.
Number BinaryNumber(const char* at, size_t size) {
  Number v{size == 4, size == 4 ? Get32(at) : 0, 0.0};
  if (size == 8) {
    memcpy(&v.real, at, 8);
  } else {
    float f;
    memcpy(&f, at, 4);
    v.real = f;
  }
  if (!std::isfinite(v.real)) v.real = 0;
  return v;
}

// Text: skips white space, separators and comments from i; the next word's
// start (n when none is left).
size_t SkipToTextWord(const char* p, size_t n, size_t i, bool skipSeparators) {
  while (i < n) {
    char c = p[i];
    if (IsSpace(c) || (skipSeparators && (c == ';' || c == ','))) {
      ++i;
    } else if (c == '#' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
      while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    } else {
      break;
    }
  }
  return i;
}

bool AddToken(TokenStream& ts, Token t) {
  if (ts.tokens.size() >= kMaxTokens) return false;
  ts.tokens.push_back(t);
  return true;
}

// Text: words end at white space or at ';' ',' '{' '}', which are tokens of
// their own; a comment ('//' or '#') starts only where a token would. A
// number joins the run of numbers just before it, a separator after a
// number joins its run. False when the file has too many tokens.
bool TokeniseText(const std::vector<char>& file, TokenStream* out) {
  TokenStream& ts = *out;
  const char* p = file.data();
  size_t n = file.size(), i = 16;
  while (i < n && p[i] != '\n' && p[i] != '\r') ++i;  // rest of the header line
  for (;;) {
    i = SkipToTextWord(p, n, i, false);
    if (i >= n) return true;
    char c = p[i];
    Token* last = ts.tokens.empty() ? nullptr : &ts.tokens.back();
    bool afterNumber = last && last->kind == Token::NUMBERS;
    bool ok = true;
    if (c == '{' || c == '}') {
      ok = AddToken(ts,
                    {c == '{' ? Token::OPEN : Token::CLOSE, Token::TEXT_WORD, 0, false, uint32_t(i), uint32_t(i + 1)});
      ++i;
    } else if (c == ';' || c == ',') {
      if (afterNumber)
        last->separated = true;
      else
        ok = AddToken(ts, {Token::OTHER, Token::TEXT_WORD, 0, false, uint32_t(i), uint32_t(i + 1)});
      ++i;
    } else if (c == '"') {
      size_t j = i + 1;
      while (j < n && p[j] != '"') ++j;
      ok = AddToken(ts, {Token::STRING, Token::TEXT_STRING, 0, false, uint32_t(i), uint32_t(std::min(j + 1, n))});
      i = std::min(j + 1, n);
    } else {
      size_t j = i;
      while (j < n && !EndsTextWord(p[j])) ++j;
      if (!StartsTextNumber(c)) {
        ok = AddToken(ts, {c == '<' ? Token::GUID : Token::WORD, Token::TEXT_WORD, 0, false, uint32_t(i), uint32_t(j)});
      } else if (afterNumber) {
        last->end = uint32_t(j);
        ++last->count;
      } else {
        ok = AddToken(ts, {Token::NUMBERS, Token::TEXT_WORD, 0, false, uint32_t(i), uint32_t(j), 1});
      }
      i = j;
    }
    if (!ok) return false;
  }
}

// Binary: 16-bit token codes, some with a payload. Returns false when a
// token runs past the end or the file has too many tokens; an unknown code
// ends the stream.
bool TokeniseBinary(const std::vector<char>& file, int floatSize, TokenStream* out) {
  TokenStream& ts = *out;
  const char* p = file.data();
  size_t n = file.size(), i = 16;
  while (i + 2 <= n) {
    uint32_t begin = uint32_t(i);
    uint16_t code = Get16(p + i);
    i += 2;
    auto need = [&](size_t bytes) { return bytes <= n - i; };
    bool ok = true;
    switch (code) {
      case 1:    // name
      case 2: {  // string, with a 16-bit terminator token
        if (!need(4)) return false;
        uint32_t len = Get32(p + i);
        i += 4;
        if (!need(size_t(len) + (code == 2 ? 2 : 0))) return false;
        i += len + (code == 2 ? 2 : 0);
        ok = AddToken(ts, {code == 1 ? Token::WORD : Token::STRING,
                           code == 1 ? Token::BINARY_NAME : Token::BINARY_STRING, 0, false, begin, uint32_t(i)});
        break;
      }
      case 3:    // one integer
      case 6:    // integer list
      case 7: {  // float list
        uint32_t count = 1;
        if (code != 3) {
          if (!need(4)) return false;
          count = Get32(p + i);
          i += 4;
        }
        size_t size = code == 7 ? size_t(floatSize) : 4;
        if (count > (n - i) / size) return false;
        i += size_t(count) * size;
        ok = AddToken(ts, {Token::NUMBERS, Token::TEXT_WORD, uint8_t(size), false, begin, uint32_t(i), count});
        break;
      }
      case 5:  // GUID
        if (!need(16)) return false;
        i += 16;
        ok = AddToken(ts, {Token::GUID, Token::TEXT_WORD, 0, false, begin, uint32_t(i)});
        break;
      case 0x0a: ok = AddToken(ts, {Token::OPEN, Token::TEXT_WORD, 0, false, begin, uint32_t(i)}); break;
      case 0x0b: ok = AddToken(ts, {Token::CLOSE, Token::TEXT_WORD, 0, false, begin, uint32_t(i)}); break;
      case 0x1f: ok = AddToken(ts, {Token::WORD, Token::TEMPLATE, 0, false, begin, uint32_t(i)}); break;
      default:
        if ((code >= 0x0c && code <= 0x14) || (code >= 0x28 && code <= 0x34)) {
          ok = AddToken(ts, {Token::OTHER, Token::TEXT_WORD, 0, false, begin, uint32_t(i)});
          break;
        }
        return true;
    }
    if (!ok) return false;
  }
  return true;
}

// ---------------------------------------------------------------- objects

// One object: kind [name] { data, child objects }. A "{ Name }" reference
// is a child of kind "{}" named after what it refers to.
struct Block {
  std::string kind, name;
  std::vector<uint32_t> runs;  // its own NUMBERS tokens, in order
  std::vector<std::string> strings;
  std::vector<Block> children;
};

// More objects than any model has are refused (each costs a Block).
const size_t kMaxObjects = size_t(1) << 16;

// A word, or in text a single number standing where a name goes.
bool IsName(const Token& t) {
  return t.kind == Token::WORD || (t.kind == Token::NUMBERS && t.valueSize == 0 && t.count == 1 && !t.separated);
}
std::string NameOf(const Token& t, const TokenStream& ts) {
  if (t.kind == Token::WORD) return TextOf(t, ts);
  return std::string(ts.bytes + t.begin, ts.bytes + t.end);
}

// At most what the text of a word or string costs as a string of its own.
uint64_t TextBytes(const Token& t) { return uint64_t(t.end - t.begin) + 1; }

// Deeper nesting than any model needs is refused (the tree and assimp's
// reader both recurse).
const size_t kMaxDepth = 64;

// The object tree; false when an object is never closed (a cut file), nests
// too deep or the file has too many objects.
bool ReadObjects(const TokenStream& ts, Block* root, Budget& memory) {
  std::vector<Block*> stack{root};
  const std::vector<Token>& t = ts.tokens;
  size_t objects = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    Block& top = *stack.back();
    switch (t[i].kind) {
      case Token::NUMBERS:
        if (!memory.Take(sizeof(uint32_t) * 2)) return false;
        top.runs.push_back(uint32_t(i));
        break;
      case Token::STRING:
        if (!memory.Take(sizeof(std::string) + TextBytes(t[i]))) return false;
        top.strings.push_back(TextOf(t[i], ts));
        break;
      case Token::OPEN: {
        // A block may move once as its parent's children grow.
        if (++objects > kMaxObjects || !memory.Take(sizeof(Block) * 2)) return false;
        size_t j = i + 1;
        if (j < t.size() && IsName(t[j])) {
          size_t k = j + 1;
          if (k < t.size() && t[k].kind == Token::GUID) ++k;
          if (k < t.size() && t[k].kind == Token::CLOSE) {
            if (!memory.Take(TextBytes(t[j]))) return false;
            top.children.push_back(Block{"{}", NameOf(t[j], ts), {}, {}, {}});
            i = k;
            break;
          }
        }
        // Header: kind [name] [guid] before the brace; a text name may
        // look like a number ("Material 01 {").
        size_t h = i;
        if (h > 0 && t[h - 1].kind == Token::GUID) --h;
        Block b;
        if (h >= 2 && t[h - 2].kind == Token::WORD && IsName(t[h - 1])) {
          if (!memory.Take(TextBytes(t[h - 2]) + TextBytes(t[h - 1]))) return false;
          b.kind = TextOf(t[h - 2], ts);
          b.name = NameOf(t[h - 1], ts);
          if (t[h - 1].kind == Token::NUMBERS) top.runs.pop_back();
        } else if (h >= 1 && t[h - 1].kind == Token::WORD) {
          if (!memory.Take(TextBytes(t[h - 1]))) return false;
          b.kind = TextOf(t[h - 1], ts);
        }
        if (stack.size() > kMaxDepth) return false;
        top.children.push_back(std::move(b));
        stack.push_back(&top.children.back());
        break;
      }
      case Token::CLOSE:
        if (stack.size() > 1) stack.pop_back();  // a stray brace is skipped
        break;
      default: break;
    }
  }
  return stack.size() == 1;
}

// Faces as one list of corners: face f is index[start[f]] to index[start[f + 1]].
struct FaceList {
  std::vector<uint32_t> start{0};
  std::vector<uint32_t> index;
  size_t Count() const { return start.size() - 1; }
  uint32_t Corners(size_t f) const { return start[f + 1] - start[f]; }
  uint32_t At(size_t f, size_t k) const { return index[start[f] + k]; }
};

// Reads one object's own numbers in order, from the file's bytes.
class Cursor {
 public:
  Cursor(const Block& block, const TokenStream& ts) : block_(block), ts_(ts) {
    for (uint32_t r : block.runs) left_ += ts.tokens[r].count;
    StartRun();
  }
  size_t Left() const { return left_; }
  bool Int(uint32_t* v) {
    Number n;
    if (!Next(&n)) return false;
    *v = n.value;
    return n.integer;
  }
  bool Reals(uint64_t count, std::vector<double>* out) {
    if (count > Left()) return false;
    out->reserve(out->size() + count);
    for (uint64_t k = 0; k < count; ++k) {
      Number n;
      Next(&n);
      out->push_back(n.real);
    }
    return true;
  }
  // count faces of index lists, every index below limit; each corner of
  // the triangles a face makes charged perCorner as well.
  bool Faces(uint32_t count, uint32_t limit, uint64_t perCorner, Budget& memory, FaceList* out) {
    if (count > Left() || !memory.Take(uint64_t(count + 1) * sizeof(uint32_t))) return false;
    out->start.reserve(size_t(count) + 1);
    for (uint32_t f = 0; f < count; ++f) {
      uint32_t n;
      if (!Int(&n) || n > Left()) return false;
      // The indices grow by doubling: twice their size.
      if (!memory.Take(uint64_t(n) * 2 * sizeof(uint32_t) + (n >= 3 ? uint64_t(n - 2) * 3 * perCorner : 0)))
        return false;
      for (uint32_t k = 0; k < n; ++k) {
        uint32_t index;
        if (!Int(&index) || index >= limit) return false;
        out->index.push_back(index);
      }
      out->start.push_back(uint32_t(out->index.size()));
    }
    return true;
  }

 private:
  void StartRun() {
    inRun_ = 0;
    if (run_ < block_.runs.size()) at_ = ts_.tokens[block_.runs[run_]].begin;
  }
  bool Next(Number* n) {
    if (left_ == 0) return false;
    while (inRun_ == ts_.tokens[block_.runs[run_]].count) {
      ++run_;
      StartRun();
    }
    const Token& t = ts_.tokens[block_.runs[run_]];
    if (t.valueSize) {
      // After the code, and the count of a list.
      size_t data = t.end - size_t(t.count) * t.valueSize;
      *n = BinaryNumber(ts_.bytes + data + size_t(inRun_) * t.valueSize, t.valueSize);
    } else {
      size_t b = SkipToTextWord(ts_.bytes, t.end, at_, true), e = b;
      while (e < t.end && !EndsTextWord(ts_.bytes[e])) ++e;
      *n = TextNumber(ts_.bytes + b, e - b);
      at_ = e;
    }
    ++inRun_;
    --left_;
    return true;
  }

  const Block& block_;
  const TokenStream& ts_;
  size_t left_ = 0, run_ = 0, at_ = 0;
  uint32_t inRun_ = 0;
};

const Block* Child(const Block& b, const char* kind) {
  for (const Block& c : b.children)
    if (c.kind == kind) return &c;
  return nullptr;
}

// White, for references to nothing and meshes without a material list.
const char kPlainMaterial[] = "Material {\n1;1;1;1;;\n0;\n0;0;0;;\n0;0;0;;\n}\n";

// Writes the plain text file assimp reads.
class Writer {
 public:
  Writer(const TokenStream& ts, Budget& memory) : ts_(ts), memory_(memory) {}

  // False when a mesh is inconsistent or the model is over its budget.
  bool Write(const Block& root) {
    out_ = "xof 0303txt 0032\n";
    Line("Frame kit_root {");
    for (const Block& b : root.children) {
      if (b.kind == "Material")
        Remember(b);
      else if (b.kind == "Frame" && !Frame(b))
        return false;
      else if (b.kind == "Mesh" && !Mesh(b))
        return false;
    }
    Line("}");
    // The importer's copy of the text, with what it reads from it.
    return TakeText() && memory_.Take(out_.size() * kImportPerTextByte);
  }
  const std::string& Text() const { return out_; }

 private:
  void Line(const std::string& s) {
    out_ += s;
    out_ += '\n';
  }
  // Nine digits give back the same float, whatever the locale. Always ';'
  // after a real: assimp reads "1,0" as 1.0.
  static void Put(std::string& s, double v) {
    char buffer[40];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), std::isfinite(v) ? v : 0.0, std::chars_format::general, 9);
    s.append(buffer, r.ptr);
    s += ';';
  }
  void Put(double v) { Put(out_, v); }
  void PutInt(uint32_t v, char separator) {
    out_ += std::to_string(v);
    out_ += separator;
  }
  // The text's room as it grew since last charged.
  bool TakeText() {
    const uint64_t grown = out_.capacity() - std::min<uint64_t>(out_.capacity(), textCharged_);
    textCharged_ += grown;
    return memory_.Take(grown);
  }
  void Remember(const Block& m) {
    if (!m.name.empty()) materials_[m.name] = &m;
  }

  bool Frame(const Block& f) {
    if (!memory_.Take(kImportPerFrame)) return false;
    Line("Frame kit_frame" + std::to_string(frames_++) + " {");
    if (const Block* m = Child(f, "FrameTransformMatrix")) {
      Cursor c(*m, ts_);
      std::vector<double> v;
      if (c.Reals(16, &v)) {
        out_ += "FrameTransformMatrix {\n";
        for (int i = 0; i < 16; ++i) Put(v[i]);
        out_ += ";\n}\n";
      }
    }
    for (const Block& b : f.children) {
      if (b.kind == "Frame" && !Frame(b)) return false;
      if (b.kind == "Mesh" && !Mesh(b)) return false;
      if (b.kind == "Material") Remember(b);
    }
    Line("}");
    return true;
  }

  // Diffuse RGBA, power, specular RGB, emissive RGB, texture name; false
  // when the numbers are missing.
  bool Material(const Block& m, std::string* text) {
    Cursor c(m, ts_);
    std::vector<double> v;
    if (!c.Reals(11, &v)) return false;
    std::string& t = *text;
    t = "Material {\n";
    for (int i = 0; i < 4; ++i) Put(t, v[i]);
    t += ";\n";
    Put(t, v[4]);
    t += '\n';
    for (int i = 5; i < 8; ++i) Put(t, v[i]);
    t += ";\n";
    for (int i = 8; i < 11; ++i) Put(t, v[i]);
    t += ";\n";
    const Block* file = Child(m, "TextureFilename");
    if (!file) file = Child(m, "TextureFileName");
    if (file && !file->strings.empty() && !file->strings[0].empty()) {
      std::string name = file->strings[0];
      name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
      t += "TextureFilename {\n\"" + name + "\";\n}\n";
    }
    t += "}\n";
    return true;
  }

  bool Mesh(const Block& mesh) {
    if (!memory_.Take(kImportPerMesh)) return false;
    Cursor c(mesh, ts_);
    uint32_t vertexCount, faceCount;
    std::vector<double> positions;
    FaceList faces;
    if (!c.Int(&vertexCount) || uint64_t(vertexCount) * 3 > c.Left() ||
        !memory_.Take(uint64_t(vertexCount) * (3 * sizeof(double) + kImportPerPosition)) ||
        !c.Reals(uint64_t(vertexCount) * 3, &positions) || !c.Int(&faceCount) ||
        !memory_.Take(uint64_t(faceCount) * (sizeof(uint32_t) + sizeof(size_t))) ||  // materials, kept faces
        !c.Faces(faceCount, vertexCount, kImportPerCorner, memory_, &faces))
      return false;

    // Normals, when they match the faces corner for corner.
    std::vector<double> normals;
    FaceList normalFaces;
    if (const Block* n = Child(mesh, "MeshNormals")) {
      Cursor d(*n, ts_);
      uint32_t count = 0, nf = 0;
      bool ok = d.Int(&count) && uint64_t(count) * 3 <= d.Left();
      if (ok && !memory_.Take(uint64_t(count) * (3 * sizeof(double) + kImportPerNormal))) return false;
      ok = ok && d.Reals(uint64_t(count) * 3, &normals) && d.Int(&nf) && d.Faces(nf, count, 0, memory_, &normalFaces) &&
           nf == faceCount;
      if (memory_.Exhausted()) return false;
      for (size_t f = 0; ok && f < faces.Count(); ++f) ok = normalFaces.Corners(f) == faces.Corners(f);
      if (!ok) normals.clear(), normalFaces = FaceList();
    }

    std::vector<double> uv;
    if (const Block* t = Child(mesh, "MeshTextureCoords")) {
      Cursor d(*t, ts_);
      uint32_t count;
      bool ok = d.Int(&count) && count == vertexCount && uint64_t(count) * 2 <= d.Left();
      if (ok && !memory_.Take(uint64_t(count) * (2 * sizeof(double) + kImportPerUv))) return false;
      if (!ok || !d.Reals(uint64_t(count) * 2, &uv)) uv.clear();
    }

    // The material of each face, from its list of Materials and references.
    std::vector<std::string> materialTexts;
    std::vector<uint32_t> faceMaterial;
    if (const Block* list = Child(mesh, "MeshMaterialList")) {
      for (const Block& e : list->children) {
        std::string text;
        if (e.kind == "Material") {
          if (!Material(e, &text)) return false;
          Remember(e);
        } else if (e.kind == "{}") {
          auto found = materials_.find(e.name);
          if (found == materials_.end() || !Material(*found->second, &text)) text = kPlainMaterial;
        } else {
          continue;
        }
        // Its text twice, in the list and in the file written.
        if (!memory_.Take(2 * (sizeof(std::string) + text.size()) + kImportPerMaterial)) return false;
        materialTexts.push_back(text);
      }
      Cursor d(*list, ts_);
      uint32_t declared, count;
      if (!d.Int(&declared) || !d.Int(&count) || count > d.Left()) return false;
      // One index for every face, or one each.
      if (count != 1 && count != faceCount) return false;
      faceMaterial.resize(count);
      for (uint32_t& m : faceMaterial)
        if (!d.Int(&m) || m >= materialTexts.size()) return false;
      // One index serves every face.
      if (count == 1) faceMaterial.assign(faceCount, faceMaterial[0]);
      if (faceMaterial.size() != faceCount) return false;
    } else {
      // assimp would lend such a mesh the file's first material.
      if (!memory_.Take(kImportPerMaterial)) return false;
      materialTexts.push_back(kPlainMaterial);
      faceMaterial.assign(faceCount, 0);
    }

    std::vector<size_t> kept;
    for (size_t f = 0; f < faces.Count(); ++f)
      if (faces.Corners(f) >= 3) kept.push_back(f);
    if (kept.empty()) return true;

    Line("Mesh kit_mesh" + std::to_string(meshes_++) + " {");
    PutInt(vertexCount, ';');
    out_ += '\n';
    for (uint32_t i = 0; i < vertexCount; ++i) {
      for (int k = 0; k < 3; ++k) Put(positions[i * 3 + k]);
      out_ += ",\n";
    }
    auto putFaces = [&](const FaceList& list) {
      PutInt(uint32_t(kept.size()), ';');
      out_ += '\n';
      for (size_t f : kept) {
        const uint32_t n = list.Corners(f);
        PutInt(n, ';');
        for (size_t k = 0; k < n; ++k) PutInt(list.At(f, k), k + 1 < n ? ',' : ';');
        out_ += ",\n";
      }
    };
    putFaces(faces);
    if (normalFaces.Count() > 0) {
      Line("MeshNormals {");
      PutInt(uint32_t(normals.size() / 3), ';');
      out_ += '\n';
      for (size_t i = 0; i + 2 < normals.size(); i += 3) {
        for (int k = 0; k < 3; ++k) Put(normals[i + size_t(k)]);
        out_ += ",\n";
      }
      putFaces(normalFaces);
      Line("}");
    }
    if (!uv.empty()) {
      Line("MeshTextureCoords {");
      PutInt(vertexCount, ';');
      out_ += '\n';
      for (uint32_t i = 0; i < vertexCount; ++i) {
        Put(uv[i * 2]);
        Put(uv[i * 2 + 1]);
        out_ += ",\n";
      }
      Line("}");
    }
    {
      Line("MeshMaterialList {");
      PutInt(uint32_t(materialTexts.size()), ';');
      PutInt(uint32_t(kept.size()), ';');
      out_ += '\n';
      for (size_t k = 0; k < kept.size(); ++k) PutInt(faceMaterial[kept[k]], k + 1 < kept.size() ? ',' : ';');
      out_ += ";\n";
      for (const std::string& m : materialTexts) out_ += m;
      Line("}");
    }
    Line("}");
    // The importer's own objects grow with its text: it gets no more than a file may hold.
    return out_.size() <= kMaxModelBytes && TakeText();
  }

  const TokenStream& ts_;
  Budget& memory_;
  std::string out_;
  uint64_t textCharged_ = 0;
  std::map<std::string, const Block*> materials_;  // named Materials met so far
  int frames_ = 0, meshes_ = 0;
};

// The plain text file the importer gets, or empty when the file is
// unreadable or over its budget.
std::string PrepareForImport(const std::vector<char>& raw) {
  Header h;
  Budget memory;
  if (!ReadHeader(raw, &h) || !memory.Take(raw.size())) return {};
  std::vector<char> inflated;
  if (h.compressed) inflated = Inflate(raw, h, memory);
  const std::vector<char>& file = h.compressed ? inflated : raw;
  if (file.empty()) return {};
  TokenStream ts;
  ts.bytes = file.data();
  ts.size = file.size();
  // The tokens are bounded in number, and charged as they came.
  if (h.binary ? !TokeniseBinary(file, h.floatSize, &ts) : !TokeniseText(file, &ts)) return {};
  if (!memory.Take(ts.tokens.capacity() * sizeof(Token))) return {};
  Block root;
  if (!ReadObjects(ts, &root, memory)) return {};
  Writer w(ts, memory);
  if (!w.Write(root)) return {};
  return w.Text();
}

// "tex\05Wall.BMP" -> "05wall": the base name without its extension, in
// lower case (Shift-JIS in and out; separators looked for in UTF-8, where a
// trail byte cannot pass for one).
std::string TextureEntry(const std::string& fileName) {
  std::string u = LunaSjisToUtf8(fileName.c_str());
  size_t slash = u.find_last_of("\\/");
  if (slash != std::string::npos) u = u.substr(slash + 1);
  size_t dot = u.find_last_of('.');
  if (dot != std::string::npos) u = u.substr(0, dot);
  for (char& c : u)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return LunaUtf8ToSjis(u.c_str());
}

}  // namespace
}  // namespace kit::xfile

namespace {

std::string& TexturePack() {
  static std::string pack;
  return pack;
}

LunaTexture* LoadModelTexture(const std::string& fileName) {
  std::string entry = kit::xfile::TextureEntry(fileName);
  if (TexturePack().empty() || entry.empty()) {
    LunaTexture* t = LunaCreateTexture(0, 0, 1);
    t->name = entry;
    return t;
  }
  return LunaCreateTextureFromPack(TexturePack().c_str(), entry.c_str(), 1);
}

void ClearModel(LunaModel* model) {
  for (LunaMesh& mesh : model->meshes)
    for (LunaMaterial& m : mesh.materials)
      if (m.texture) {
        m.texture->Release();
        m.texture = nullptr;
      }
  std::vector<LunaMesh>().swap(model->meshes);
}

void ReadMaterial(const aiMaterial* src, LunaMaterial* dst) {
  aiColor4D d(1, 1, 1, 1);
  if (src->Get(AI_MATKEY_COLOR_DIFFUSE, d) == aiReturn_SUCCESS) {
    dst->diffuse[0] = d.r;
    dst->diffuse[1] = d.g;
    dst->diffuse[2] = d.b;
    dst->diffuse[3] = d.a;
  }
  aiColor3D c(0, 0, 0);
  if (src->Get(AI_MATKEY_COLOR_SPECULAR, c) == aiReturn_SUCCESS) {
    dst->specular[0] = c.r;
    dst->specular[1] = c.g;
    dst->specular[2] = c.b;
  }
  c = aiColor3D(0, 0, 0);
  if (src->Get(AI_MATKEY_COLOR_EMISSIVE, c) == aiReturn_SUCCESS) {
    dst->emissive[0] = c.r;
    dst->emissive[1] = c.g;
    dst->emissive[2] = c.b;
  }
  float power = 0;
  if (src->Get(AI_MATKEY_SHININESS, power) == aiReturn_SUCCESS) dst->power = power;
  // assimp files a texture under another kind when its name suggests one
  // ("..._spec"); the game knows only one picture per material.
  aiString path;
  if (src->GetTexture(aiTextureType_DIFFUSE, 0, &path) == aiReturn_SUCCESS && path.length) {
    dst->textureFile = path.C_Str();
    return;
  }
  for (int type = aiTextureType_NONE; type <= aiTextureType_UNKNOWN; ++type)
    if (src->GetTextureCount(aiTextureType(type)) > 0 &&
        src->GetTexture(aiTextureType(type), 0, &path) == aiReturn_SUCCESS && path.length) {
      dst->textureFile = path.C_Str();
      return;
    }
}

}  // namespace

void LunaSetModelTexturePack(const char* pack) { TexturePack() = pack ? pack : ""; }

namespace {

void FillModelFromX(LunaModel* model, const char* path) {
  std::string file = kit::xfile::PrepareForImport(kit::xfile::ReadWholeFile(path));
  if (file.empty()) return;

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(),
                                                     aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                         aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded,
                                                     "x");
  if (!scene) return;

  std::map<std::string, LunaTexture*> textures;  // one picture per file name
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* src = scene->mMeshes[m];
    if (!src || !src->mVertices) continue;
    LunaMesh mesh;
    mesh.vertices.resize(src->mNumVertices);
    const aiVector3D* uv = src->mTextureCoords[0];
    for (unsigned i = 0; i < src->mNumVertices; ++i) {
      LunaVertex& v = mesh.vertices[i];
      v.x = src->mVertices[i].x;
      v.y = src->mVertices[i].y;
      v.z = src->mVertices[i].z;
      v.nx = src->mNormals ? src->mNormals[i].x : 0;
      v.ny = src->mNormals ? src->mNormals[i].y : 0;
      v.nz = src->mNormals ? src->mNormals[i].z : 0;
      v.u = uv ? uv[i].x : 0;
      v.v = uv ? uv[i].y : 0;
      v.colour = 0xFFFFFFFFu;
    }
    for (unsigned f = 0; f < src->mNumFaces; ++f) {
      const aiFace& face = src->mFaces[f];
      if (face.mNumIndices != 3) continue;  // points and lines
      if (face.mIndices[0] >= src->mNumVertices || face.mIndices[1] >= src->mNumVertices ||
          face.mIndices[2] >= src->mNumVertices)
        continue;
      mesh.indices.insert(mesh.indices.end(), face.mIndices, face.mIndices + 3);
    }
    if (mesh.indices.empty()) continue;
    mesh.triangleMaterial.assign(mesh.indices.size() / 3, 0);
    LunaMaterial material;
    if (src->mMaterialIndex < scene->mNumMaterials) ReadMaterial(scene->mMaterials[src->mMaterialIndex], &material);
    if (!material.textureFile.empty()) {
      LunaTexture*& t = textures[material.textureFile];
      if (!t)
        t = LoadModelTexture(material.textureFile);
      else
        t->AddRef();
      material.texture = t;
    }
    mesh.materials.push_back(material);
    model->meshes.push_back(std::move(mesh));
  }
}

}  // namespace

LunaModel* LunaCreateModelFromX(const char* path) {
  auto* model = new LunaModel;
  model->name = path ? path : "";
  if (!path) return model;
  try {
    FillModelFromX(model, path);
  } catch (const std::bad_alloc&) {
    // Memory ran out on the way: an empty model, as for an unreadable file.
    ClearModel(model);
  } catch (const std::length_error&) {
    ClearModel(model);
  }
  return model;
}

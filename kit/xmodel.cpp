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
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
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

// Whole file, or empty when it cannot be read (or is beyond any model's size).
std::vector<char> ReadWholeFile(const char* path) {
  std::vector<char> data;
  FILE* f = LunaOpenFile(path, "rb");
  if (!f) return data;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) {
    data.insert(data.end(), buffer, buffer + n);
    if (data.size() > (size_t(256) << 20)) {
      data.clear();
      break;
    }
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
// block's output. Returns the file with a plain header, or empty on damage.
std::vector<char> Inflate(const std::vector<char>& file, const Header& h) {
  std::vector<char> data;
  size_t at = 20;
  if (file.size() < at) return {};
  size_t previous = 0;  // start of the previous block's output
  while (at + 6 <= file.size()) {
    uint16_t inflated = Get16(&file[at]);
    uint16_t stored = Get16(&file[at + 2]);
    if (stored < 2 || file[at + 4] != 'C' || file[at + 5] != 'K') return {};
    size_t dataAt = at + 6, dataSize = size_t(stored) - 2;
    if (dataAt + dataSize > file.size()) return {};
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
    size_t start = data.size();
    bool ok = true;
    if (start > 0) {
      size_t dictSize = std::min<size_t>(start - previous, 32768);
      ok = inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(data.data() + start - dictSize), uInt(dictSize)) ==
           Z_OK;
    }
    data.resize(start + inflated);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + dataAt));
    z.avail_in = uInt(dataSize);
    z.next_out = reinterpret_cast<Bytef*>(data.data() + start);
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
  if (data.empty()) return {};
  std::vector<char> out(file.begin(), file.begin() + 16);
  memcpy(out.data() + 8, h.binary ? "bin " : "txt ", 4);
  // A plain text file's header is a line of its own; the packed text
  // starts right after the header.
  if (!h.binary) out.push_back('\n');
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// ---------------------------------------------------------------- tokens

struct Token {
  enum Kind { WORD, STRING, GUID, OPEN, CLOSE, NUMBERS, OTHER } kind;
  size_t begin, end;            // bytes of the file
  std::string text;             // WORD, STRING
  size_t first = 0, count = 0;  // NUMBERS: range of Numbers
  bool nameLike = false;        // a text number, which may stand for a name
};

struct Number {
  bool integer;  // usable where the format wants a count or an index
  uint32_t value;
  double real;
};

struct TokenStream {
  std::vector<Token> tokens;
  std::vector<Number> numbers;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void AddTextWord(TokenStream& ts, size_t begin, size_t end, const char* p) {
  std::string w(p + begin, p + end);
  char c = w[0];
  bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  if (!numeric) {
    ts.tokens.push_back({w[0] == '<' ? Token::GUID : Token::WORD, begin, end, w});
    return;
  }
  Number n{false, 0, 0.0};
  size_t at = (c == '-' || c == '+') ? 1 : 0;
  bool allDigits = at < w.size() &&
                   std::all_of(w.begin() + long(at), w.end(), [](char d) { return d >= '0' && d <= '9'; });
  if (allDigits && w.size() - at <= 10) {
    uint64_t v = 0;
    std::from_chars(w.data() + at, w.data() + w.size(), v);
    if (v <= 0xFFFFFFFFu) n = {true, c == '-' ? uint32_t(0u - uint32_t(v)) : uint32_t(v), 0.0};
    n.real = c == '-' ? -double(v) : double(v);
  } else {
    // Anything but a whole number ("1.#IND00", some exporters' NaN) reads as 0.
    double v = 0;
    auto r = std::from_chars(w.data() + at, w.data() + w.size(), v);
    if (r.ec == std::errc() && r.ptr == w.data() + w.size()) n.real = c == '-' ? -v : v;
  }
  if (!std::isfinite(n.real)) n.real = 0;
  Token t{Token::NUMBERS, begin, end, {}};
  t.first = ts.numbers.size();
  t.count = 1;
  t.nameLike = true;
  ts.numbers.push_back(n);
  ts.tokens.push_back(t);
}

// Text: words end at white space or at ';' ',' '{' '}', which are tokens of
// their own; a comment ('//' or '#') starts only where a token would.
TokenStream TokeniseText(const std::vector<char>& file) {
  TokenStream ts;
  const char* p = file.data();
  size_t n = file.size(), i = 16;
  while (i < n && p[i] != '\n' && p[i] != '\r') ++i;  // rest of the header line
  while (i < n) {
    char c = p[i];
    if (IsSpace(c)) {
      ++i;
    } else if (c == '#' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
      while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    } else if (c == '{' || c == '}') {
      ts.tokens.push_back({c == '{' ? Token::OPEN : Token::CLOSE, i, i + 1, {}});
      ++i;
    } else if (c == ';' || c == ',') {
      ts.tokens.push_back({Token::OTHER, i, i + 1, {}});
      ++i;
    } else if (c == '"') {
      size_t j = i + 1;
      while (j < n && p[j] != '"') ++j;
      ts.tokens.push_back({Token::STRING, i, std::min(j + 1, n), std::string(p + i + 1, p + j)});
      i = std::min(j + 1, n);
    } else {
      size_t j = i;
      while (j < n && !IsSpace(p[j]) && p[j] != ';' && p[j] != ',' && p[j] != '{' && p[j] != '}') ++j;
      AddTextWord(ts, i, j, p);
      i = j;
    }
  }
  return ts;
}

// Binary: 16-bit token codes, some with a payload. Returns false when a
// token runs past the end; an unknown code ends the stream.
bool TokeniseBinary(const std::vector<char>& file, int floatSize, TokenStream* out) {
  TokenStream& ts = *out;
  const char* p = file.data();
  size_t n = file.size(), i = 16;
  while (i + 2 <= n) {
    size_t begin = i;
    uint16_t code = Get16(p + i);
    i += 2;
    auto need = [&](size_t bytes) { return bytes <= n - i; };
    switch (code) {
      case 1:    // name
      case 2: {  // string, with a 16-bit terminator token
        if (!need(4)) return false;
        uint32_t len = Get32(p + i);
        i += 4;
        if (!need(size_t(len) + (code == 2 ? 2 : 0))) return false;
        std::string s(p + i, p + i + len);
        i += len + (code == 2 ? 2 : 0);
        ts.tokens.push_back({code == 1 ? Token::WORD : Token::STRING, begin, i, s});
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
        Token t{Token::NUMBERS, begin, 0, {}};
        t.first = ts.numbers.size();
        t.count = count;
        // Readers of the format take numbers as untyped 32-bit words: a
        // count may stand in a float list.
        for (uint32_t k = 0; k < count; ++k) {
          const char* at = p + i + k * size;
          Number v{size == 4, size == 4 ? Get32(at) : 0, 0.0};
          if (size == 8) {
            memcpy(&v.real, at, 8);
          } else {
            float f;
            memcpy(&f, at, 4);
            v.real = f;
          }
          if (!std::isfinite(v.real)) v.real = 0;
          ts.numbers.push_back(v);
        }
        i += size_t(count) * size;
        t.end = i;
        ts.tokens.push_back(t);
        break;
      }
      case 5:  // GUID
        if (!need(16)) return false;
        i += 16;
        ts.tokens.push_back({Token::GUID, begin, i, {}});
        break;
      case 0x0a: ts.tokens.push_back({Token::OPEN, begin, i, {}}); break;
      case 0x0b: ts.tokens.push_back({Token::CLOSE, begin, i, {}}); break;
      case 0x1f: ts.tokens.push_back({Token::WORD, begin, i, "template"}); break;
      default:
        if ((code >= 0x0c && code <= 0x14) || (code >= 0x28 && code <= 0x34)) {
          ts.tokens.push_back({Token::OTHER, begin, i, {}});
          break;
        }
        return true;
    }
  }
  return true;
}

// ---------------------------------------------------------------- objects

// One object: kind [name] { data, child objects }. A "{ Name }" reference
// is a child of kind "{}" named after what it refers to.
struct Block {
  std::string kind, name;
  std::vector<size_t> numbers;  // indices into TokenStream::numbers, own data only
  std::vector<std::string> strings;
  std::vector<Block> children;
};

// A word, or in text a single number standing where a name goes.
bool IsName(const Token& t) { return t.kind == Token::WORD || t.nameLike; }
std::string NameOf(const Token& t, const std::vector<char>& file) {
  if (t.kind == Token::WORD) return t.text;
  return std::string(file.begin() + long(t.begin), file.begin() + long(t.end));
}

// Deeper nesting than any model needs is refused (the tree and assimp's
// reader both recurse).
const size_t kMaxDepth = 64;

// The object tree; false when an object is never closed (a cut file) or
// nests too deep.
bool ReadObjects(const TokenStream& ts, const std::vector<char>& file, Block* root) {
  std::vector<Block*> stack{root};
  const std::vector<Token>& t = ts.tokens;
  for (size_t i = 0; i < t.size(); ++i) {
    Block& top = *stack.back();
    switch (t[i].kind) {
      case Token::NUMBERS:
        for (size_t k = 0; k < t[i].count; ++k) top.numbers.push_back(t[i].first + k);
        break;
      case Token::STRING: top.strings.push_back(t[i].text); break;
      case Token::OPEN: {
        size_t j = i + 1;
        if (j < t.size() && IsName(t[j])) {
          size_t k = j + 1;
          if (k < t.size() && t[k].kind == Token::GUID) ++k;
          if (k < t.size() && t[k].kind == Token::CLOSE) {
            top.children.push_back(Block{"{}", NameOf(t[j], file), {}, {}, {}});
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
          b.kind = t[h - 2].text;
          b.name = NameOf(t[h - 1], file);
          if (t[h - 1].kind == Token::NUMBERS) top.numbers.pop_back();
        } else if (h >= 1 && t[h - 1].kind == Token::WORD) {
          b.kind = t[h - 1].text;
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

// Reads one object's own numbers in order.
struct Cursor {
  const Block& block;
  const TokenStream& ts;
  size_t at = 0;
  size_t Left() const { return block.numbers.size() - at; }
  bool Int(uint32_t* v) {
    if (at >= block.numbers.size()) return false;
    const Number& n = ts.numbers[block.numbers[at++]];
    *v = n.value;
    return n.integer;
  }
  bool Reals(uint64_t count, std::vector<double>* out) {
    if (count > Left()) return false;
    for (uint64_t k = 0; k < count; ++k) out->push_back(ts.numbers[block.numbers[at++]].real);
    return true;
  }
  // count faces of index lists, every index below limit.
  bool Faces(uint32_t count, uint32_t limit, std::vector<std::vector<uint32_t>>* out) {
    if (count > Left()) return false;
    for (uint32_t f = 0; f < count; ++f) {
      uint32_t n;
      if (!Int(&n) || n > Left()) return false;
      std::vector<uint32_t> face(n);
      for (uint32_t& index : face)
        if (!Int(&index) || index >= limit) return false;
      out->push_back(std::move(face));
    }
    return true;
  }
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
  explicit Writer(const TokenStream& ts) : ts_(ts) {}

  // False when a mesh is inconsistent.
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
    return true;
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
  void Remember(const Block& m) {
    if (!m.name.empty()) materials_[m.name] = &m;
  }

  bool Frame(const Block& f) {
    Line("Frame kit_frame" + std::to_string(frames_++) + " {");
    if (const Block* m = Child(f, "FrameTransformMatrix")) {
      Cursor c{*m, ts_};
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
    Cursor c{m, ts_};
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
    Cursor c{mesh, ts_};
    uint32_t vertexCount, faceCount;
    std::vector<double> positions;
    std::vector<std::vector<uint32_t>> faces;
    if (!c.Int(&vertexCount) || !c.Reals(uint64_t(vertexCount) * 3, &positions) || !c.Int(&faceCount) ||
        !c.Faces(faceCount, vertexCount, &faces))
      return false;

    // Normals, when they match the faces corner for corner.
    std::vector<double> normals;
    std::vector<std::vector<uint32_t>> normalFaces;
    if (const Block* n = Child(mesh, "MeshNormals")) {
      Cursor d{*n, ts_};
      uint32_t count, nf;
      bool ok = d.Int(&count) && d.Reals(uint64_t(count) * 3, &normals) && d.Int(&nf) &&
                d.Faces(nf, count, &normalFaces) && nf == faceCount;
      for (size_t f = 0; ok && f < faces.size(); ++f) ok = normalFaces[f].size() == faces[f].size();
      if (!ok) normals.clear(), normalFaces.clear();
    }

    std::vector<double> uv;
    if (const Block* t = Child(mesh, "MeshTextureCoords")) {
      Cursor d{*t, ts_};
      uint32_t count;
      if (!d.Int(&count) || count != vertexCount || !d.Reals(uint64_t(count) * 2, &uv)) uv.clear();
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
        materialTexts.push_back(text);
      }
      Cursor d{*list, ts_};
      uint32_t declared, count;
      if (!d.Int(&declared) || !d.Int(&count) || count > d.Left()) return false;
      faceMaterial.resize(count);
      for (uint32_t& m : faceMaterial)
        if (!d.Int(&m) || m >= materialTexts.size()) return false;
      // One index serves every face.
      if (count == 1) faceMaterial.assign(faceCount, faceMaterial[0]);
      if (faceMaterial.size() != faceCount) return false;
    } else {
      // assimp would lend such a mesh the file's first material.
      materialTexts.push_back(kPlainMaterial);
      faceMaterial.assign(faceCount, 0);
    }

    std::vector<size_t> kept;
    for (size_t f = 0; f < faces.size(); ++f)
      if (faces[f].size() >= 3) kept.push_back(f);
    if (kept.empty()) return true;

    Line("Mesh kit_mesh" + std::to_string(meshes_++) + " {");
    PutInt(vertexCount, ';');
    out_ += '\n';
    for (uint32_t i = 0; i < vertexCount; ++i) {
      for (int k = 0; k < 3; ++k) Put(positions[i * 3 + k]);
      out_ += ",\n";
    }
    auto putFaces = [&](const std::vector<std::vector<uint32_t>>& list) {
      PutInt(uint32_t(kept.size()), ';');
      out_ += '\n';
      for (size_t f : kept) {
        PutInt(uint32_t(list[f].size()), ';');
        for (size_t k = 0; k < list[f].size(); ++k) PutInt(list[f][k], k + 1 < list[f].size() ? ',' : ';');
        out_ += ",\n";
      }
    };
    putFaces(faces);
    if (!normalFaces.empty()) {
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
    return true;
  }

  const TokenStream& ts_;
  std::string out_;
  std::map<std::string, const Block*> materials_;  // named Materials met so far
  int frames_ = 0, meshes_ = 0;
};

// The text file assimp reads, or empty when the file is unreadable.
std::string PrepareForImport(const std::vector<char>& raw) {
  Header h;
  if (!ReadHeader(raw, &h)) return {};
  std::vector<char> file = h.compressed ? Inflate(raw, h) : raw;
  if (file.empty()) return {};
  TokenStream ts;
  if (h.binary) {
    if (!TokeniseBinary(file, h.floatSize, &ts)) return {};
  } else {
    ts = TokeniseText(file);
  }
  Block root;
  if (!ReadObjects(ts, file, &root)) return {};
  Writer w(ts);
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

LunaModel* LunaCreateModelFromX(const char* path) {
  auto* model = new LunaModel;
  model->name = path ? path : "";
  if (!path) return model;
  std::string file = kit::xfile::PrepareForImport(kit::xfile::ReadWholeFile(path));
  if (file.empty()) return model;

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(),
                                                     aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                         aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded,
                                                     "x");
  if (!scene) return model;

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
  return model;
}

// The stand-in scene model of stage 5: a text X file with a ground slab,
// blocks and pillars, textured from entries of the stage picture pack.
#include <cmath>
#include <cstdarg>
#include <utility>
#include <cstdio>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

struct V3 {
  float x, y, z;
};
V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct MeshData {
  std::vector<V3> positions, normals;
  std::vector<float> u, v;
  std::vector<int> faceMaterial;  // one quad per face
};

// A box of six quads, each wound clockwise seen from outside (the
// left-handed front side); sides take material side, top and bottom cap.
void AddBox(MeshData& m, V3 centre, V3 half, int side, int cap, float texelsPerUnit) {
  const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float extent[3] = {half.x, half.y, half.z};
  for (int a = 0; a < 3; ++a)
    for (int sign = -1; sign <= 1; sign += 2) {
      const V3 n = Scale(axes[a], float(sign));
      const int ua = (a + 1) % 3, va = (a + 2) % 3;
      const V3 U = Scale(axes[ua], extent[ua]), V = Scale(axes[va], extent[va]);
      const V3 base = Add(centre, Scale(n, extent[a]));
      V3 c[4] = {Sub(Sub(base, U), V), Sub(Add(base, U), V), Add(Add(base, U), V), Add(Sub(base, U), V)};
      float cu[4] = {0, 1, 1, 0}, cv[4] = {1, 1, 0, 0};
      if (Dot(Cross(Sub(c[1], c[0]), Sub(c[2], c[0])), n) < 0) {
        std::swap(c[1], c[3]);
        std::swap(cu[1], cu[3]);
        std::swap(cv[1], cv[3]);
      }
      const float su = 2.0f * extent[ua] * texelsPerUnit, sv = 2.0f * extent[va] * texelsPerUnit;
      for (int k = 0; k < 4; ++k) {
        m.positions.push_back(c[k]);
        m.normals.push_back(n);
        m.u.push_back(cu[k] * su);
        m.v.push_back(cv[k] * sv);
      }
      m.faceMaterial.push_back(a == 1 ? cap : side);
    }
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
}

std::string Material(const char* name, float r, float g, float b, const char* texture) {
  std::string s;
  Append(s,
         "   Material %s {\n    %.3f;%.3f;%.3f;1.000;;\n    8.000;\n    0.100;0.100;0.100;;\n"
         "    0.000;0.000;0.000;;\n    TextureFilename {\n     \"%s\";\n    }\n   }\n",
         name, r, g, b, texture);
  return s;
}

// materials: the text of each entry of the mesh's material list, in order.
std::string Mesh(const char* name, const MeshData& m, const std::vector<std::string>& materials) {
  std::string s;
  const size_t nv = m.positions.size(), nf = m.faceMaterial.size();
  Append(s, " Mesh %s {\n  %zu;\n", name, nv);
  for (size_t i = 0; i < nv; ++i)
    Append(s, "  %.2f;%.2f;%.2f;%s\n", m.positions[i].x, m.positions[i].y, m.positions[i].z, i + 1 < nv ? "," : ";");
  Append(s, "  %zu;\n", nf);
  for (size_t f = 0; f < nf; ++f)
    Append(s, "  4;%zu,%zu,%zu,%zu;%s\n", 4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3, f + 1 < nf ? "," : ";");
  Append(s, "  MeshNormals {\n   %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i)
    Append(s, "   %.1f;%.1f;%.1f;%s\n", m.normals[i].x, m.normals[i].y, m.normals[i].z, i + 1 < nv ? "," : ";");
  Append(s, "   %zu;\n", nf);
  for (size_t f = 0; f < nf; ++f)
    Append(s, "   4;%zu,%zu,%zu,%zu;%s\n", 4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3, f + 1 < nf ? "," : ";");
  s += "  }\n";
  Append(s, "  MeshTextureCoords {\n   %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) Append(s, "   %.3f;%.3f;%s\n", m.u[i], m.v[i], i + 1 < nv ? "," : ";");
  s += "  }\n";
  Append(s, "  MeshMaterialList {\n   %zu;\n   %zu;\n", materials.size(), nf);
  for (size_t f = 0; f < nf; ++f) Append(s, "   %d%s\n", m.faceMaterial[f], f + 1 < nf ? "," : ";");
  for (const std::string& mat : materials) s += mat;
  s += "  }\n }\n";
  return s;
}

}  // namespace

std::string StageModelText() {
  std::string x = "xof 0303txt 0032\n\n";
  x += "Frame Scene {\n FrameTransformMatrix {\n  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n "
       "}\n";

  MeshData ground;
  AddBox(ground, {0, -160, 0}, {400, 10, 400}, 0, 0, 1.0f / 100.0f);
  x += Mesh("Ground", ground, {Material("GroundMat", 0.8f, 0.75f, 0.6f, "tex\\05Floor.BMP")});

  // Blocks: their tops reuse the ground's material by reference, at list
  // position 1 (the ground's material is the scene's first).
  MeshData blocks;
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.785398f + 0.3f;
    const float size = 20.0f + float(i % 3) * 12.0f;
    const float r = 260.0f + float(i % 2) * 60.0f;
    AddBox(blocks, {std::sin(a) * r, -150.0f + size, std::cos(a) * r}, {size, size, size}, 0, 1, 1.0f / 40.0f);
  }
  x += Mesh("Blocks", blocks, {Material("WallMat", 0.7f, 0.7f, 0.75f, "tex\\05Wall.BMP"), "   {GroundMat}\n"});

  // Pillars: caps reuse the blocks' wall material by reference at list
  // position 0, where a reader that counts positions would find the ground.
  MeshData pillars;
  for (int i = 0; i < 6; ++i) {
    const float a = float(i) * 1.0471976f;
    const V3 foot{std::sin(a) * 180.0f, 0, std::cos(a) * 180.0f};
    AddBox(pillars, {foot.x, -30.0f, foot.z}, {15, 120, 15}, 1, 1, 1.0f / 30.0f);
    AddBox(pillars, {foot.x, 98.0f, foot.z}, {22, 8, 22}, 0, 0, 1.0f / 30.0f);
  }
  x += Mesh("Pillars", pillars, {"   {WallMat}\n", Material("PillarMat", 0.9f, 0.85f, 0.8f, "tex\\05Pillar.BMP")});

  x += "}\n";
  return x;
}

}  // namespace standin

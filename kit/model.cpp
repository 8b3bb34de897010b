// Models: meshes with materials, a turn, scale and position, the kit's
// primitive shapes, and the lighting baked into vertex colours.
//
// Transform rules: Pitch, Heading and Roll turn about the model's own axes
// (R = R_new * R_old), RotateX/Y/Z about the world axes (R = R_old * R_new);
// the world matrix is always scale, then turn, then position, so a world turn
// pivots about the model's position whenever it is made. Positive angles are
// Direct3D's: Roll turns +x toward +y.
//
// Baking: a mesh is (re)baked by BakeLighting, or by Render when it was never
// baked or its lighting mode or material colour changed since. Baking happens
// in model space with the lights of that moment; the colours stay until the
// next bake.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "kit/kit_internal.h"

namespace {

const double kAngleToRadian = 6.283185307179586 / 65536.0;

// Meshes baked and still current, per live model (LunaModel has no slot).
std::unordered_map<const LunaModel*, std::vector<bool>>& BakedTable() {
  static std::unordered_map<const LunaModel*, std::vector<bool>> table;
  return table;
}
bool IsBaked(const LunaModel* m, size_t i) {
  auto it = BakedTable().find(m);
  return it != BakedTable().end() && i < it->second.size() && it->second[i];
}
void SetBaked(const LunaModel* m, size_t i, bool on) {
  std::vector<bool>& v = BakedTable()[m];
  if (v.size() <= i) v.resize(i + 1, false);
  v[i] = on;
}

// 3x3 row-vector matrix product a * b.
void Mul3(float out[9], const float a[9], const float b[9]) {
  float r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i * 3 + j] = a[i * 3 + 0] * b[0 * 3 + j] + a[i * 3 + 1] * b[1 * 3 + j] + a[i * 3 + 2] * b[2 * 3 + j];
  std::memcpy(out, r, sizeof(r));
}

// Direct3D's rotation matrices for row vectors.
void AxisRotation(float m[9], int axis, int32_t angle) {
  double a = double(angle) * kAngleToRadian;
  float c = float(std::cos(a)), s = float(std::sin(a));
  for (int i = 0; i < 9; ++i) m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
  switch (axis) {
    case 0:  // x
      m[4] = c;
      m[5] = s;
      m[7] = -s;
      m[8] = c;
      break;
    case 1:  // y
      m[0] = c;
      m[2] = -s;
      m[6] = s;
      m[8] = c;
      break;
    default:  // z
      m[0] = c;
      m[1] = s;
      m[3] = -s;
      m[4] = c;
      break;
  }
}

uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255.0f));
}

uint32_t Argb(float r, float g, float b, float a) {
  return uint32_t(ToByte(a)) << 24 | uint32_t(ToByte(r)) << 16 | uint32_t(ToByte(g)) << 8 | ToByte(b);
}

uint32_t VertexColour(const LunaVertex& v, const LunaMaterial& m, int32_t lighting) {
  const float* d = m.diffuse;
  if (lighting != LUNA_LIGHTING_VERTEX_COLOUR) return Argb(d[0], d[1], d[2], d[3]);
  const kit::RenderState& s = kit::GetRenderState();
  float light[3] = {s.ambient, s.ambient, s.ambient};
  float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
  if (len > 0) {
    float nx = v.nx / len, ny = v.ny / len, nz = v.nz / len;
    for (const kit::Light& l : s.lights) {
      if (!l.enabled) continue;
      float k = -(nx * l.direction[0] + ny * l.direction[1] + nz * l.direction[2]);
      if (k <= 0) continue;
      for (int c = 0; c < 3; ++c) light[c] += k * l.colour[c];
    }
  }
  const float* e = m.emissive;
  return Argb(light[0] * d[0] + e[0], light[1] * d[1] + e[1], light[2] * d[2] + e[2], d[3]);
}

void BakeMesh(LunaMesh& mesh) {
  static const LunaMaterial kPlain;
  // A vertex takes the material of the (last) triangle that uses it.
  std::vector<uint32_t> material(mesh.vertices.size(), 0);
  size_t triangles = mesh.indices.size() / 3;
  for (size_t t = 0; t < triangles && t < mesh.triangleMaterial.size(); ++t)
    for (int k = 0; k < 3; ++k) {
      uint32_t i = mesh.indices[t * 3 + k];
      if (i < material.size()) material[i] = mesh.triangleMaterial[t];
    }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const LunaMaterial& m = material[i] < mesh.materials.size() ? mesh.materials[material[i]] : kPlain;
    mesh.vertices[i].colour = VertexColour(mesh.vertices[i], m, mesh.lighting);
  }
  mesh.dirty = true;
}

template <typename F>
void ForMeshes(std::vector<LunaMesh>& meshes, int32_t mesh, F f) {
  if (mesh < 0) {
    for (size_t i = 0; i < meshes.size(); ++i) f(meshes[i], i);
  } else if (size_t(mesh) < meshes.size()) {
    f(meshes[size_t(mesh)], size_t(mesh));
  }
}

// ---------------------------------------------------------------- building

LunaVertex Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  LunaVertex r;
  r.x = x;
  r.y = y;
  r.z = z;
  r.nx = nx;
  r.ny = ny;
  r.nz = nz;
  r.u = u;
  r.v = v;
  r.colour = 0xFFFFFFFFu;
  return r;
}

// Two triangles per cell of a cols x rows vertex grid laid out row by row;
// (i, j) and (i + 1, j + 1) are the cell's top-left and bottom-right as the
// front side sees them, so the triangles run clockwise from the front.
void GridIndices(LunaMesh& mesh, uint32_t base, int32_t cols, int32_t rows) {
  for (int32_t j = 0; j + 1 < rows; ++j)
    for (int32_t i = 0; i + 1 < cols; ++i) {
      uint32_t a = base + uint32_t(j * cols + i), b = a + 1;
      uint32_t c = a + uint32_t(cols), d = c + 1;
      uint32_t tri[6] = {a, b, c, b, d, c};
      mesh.indices.insert(mesh.indices.end(), tri, tri + 6);
    }
}

void FinishMesh(LunaMesh& mesh) {
  if (mesh.materials.empty()) mesh.materials.emplace_back();
  mesh.triangleMaterial.resize(mesh.indices.size() / 3, 0);
}

int32_t GridCount(int32_t n) { return std::clamp(n, 2, 1024); }

LunaModel* MakePlane(float width, float height, int32_t columns, int32_t rows, float textureScale, bool xz) {
  auto* model = new LunaModel;
  model->meshes.emplace_back();
  LunaMesh& mesh = model->meshes.back();
  int32_t cols = GridCount(columns), rws = GridCount(rows);
  mesh.vertices.reserve(size_t(cols) * rws);
  for (int32_t j = 0; j < rws; ++j)
    for (int32_t i = 0; i < cols; ++i) {
      float fu = float(i) / float(cols - 1), fv = float(j) / float(rws - 1);
      float a = -width * 0.5f + width * fu;   // across
      float b = height * 0.5f - height * fv;  // up the picture
      if (xz)
        mesh.vertices.push_back(Vertex(a, 0, b, 0, 1, 0, fu * textureScale, fv * textureScale));
      else
        mesh.vertices.push_back(Vertex(a, b, 0, 0, 0, -1, fu * textureScale, fv * textureScale));
    }
  GridIndices(mesh, 0, cols, rws);
  FinishMesh(mesh);
  return model;
}

}  // namespace

// ---------------------------------------------------------------- LunaModel

LunaModel::LunaModel() {
  ResetTransform();
  UpdateTransform();
}

LunaModel::~LunaModel() {
  for (LunaMesh& mesh : meshes) {
    kit::Video().ForgetMesh(&mesh);
    for (LunaMaterial& m : mesh.materials)
      if (m.texture) {
        m.texture->Release();
        m.texture = nullptr;
      }
  }
  BakedTable().erase(this);
}

void LunaModel::SetTexture(int32_t stage, LunaTexture* texture, int32_t mesh, int32_t material) {
  if (stage != 0) return;
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t) {
    for (size_t i = 0; i < m.materials.size(); ++i) {
      if (material >= 0 && size_t(material) != i) continue;
      LunaMaterial& mat = m.materials[i];
      if (texture) texture->AddRef();
      if (mat.texture) mat.texture->Release();
      mat.texture = texture;
    }
  });
}

void LunaModel::SetLightingMode(int32_t mode, int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t i) {
    m.lighting = mode;
    SetBaked(this, i, false);
  });
}

void LunaModel::SetMaterialColour(float r, float g, float b, float a, int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t i) {
    for (LunaMaterial& mat : m.materials) {
      mat.diffuse[0] = r;
      mat.diffuse[1] = g;
      mat.diffuse[2] = b;
      mat.diffuse[3] = a;
    }
    SetBaked(this, i, false);
  });
}

void LunaModel::SetFogMode(int32_t mode, int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t) { m.fog = mode; });
}

void LunaModel::BakeLighting(int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t i) {
    BakeMesh(m);
    SetBaked(this, i, true);
  });
}

// The backends light from baked colours: nothing to build.
void LunaModel::BuildShader(int32_t) {}

void LunaModel::ResetTransform() {
  for (int i = 0; i < 9; ++i) rotation[i] = (i % 4 == 0) ? 1.0f : 0.0f;
  scale[0] = scale[1] = scale[2] = 1.0f;
  position[0] = position[1] = position[2] = 0.0f;
}

static void TurnLocal(float rotation[9], int axis, int32_t angle) {
  float r[9];
  AxisRotation(r, axis, angle);
  Mul3(rotation, r, rotation);
}

static void TurnWorld(float rotation[9], int axis, int32_t angle) {
  float r[9];
  AxisRotation(r, axis, angle);
  Mul3(rotation, rotation, r);
}

void LunaModel::Pitch(int32_t angle) { TurnLocal(rotation, 0, angle); }
void LunaModel::Heading(int32_t angle) { TurnLocal(rotation, 1, angle); }
void LunaModel::Roll(int32_t angle) { TurnLocal(rotation, 2, angle); }
void LunaModel::RotateX(int32_t angle) { TurnWorld(rotation, 0, angle); }
void LunaModel::RotateY(int32_t angle) { TurnWorld(rotation, 1, angle); }
void LunaModel::RotateZ(int32_t angle) { TurnWorld(rotation, 2, angle); }

void LunaModel::SetScale(float x, float y, float z) {
  scale[0] = x;
  scale[1] = y;
  scale[2] = z;
}

void LunaModel::SetPosition(float x, float y, float z) {
  position[0] = x;
  position[1] = y;
  position[2] = z;
}

void LunaModel::SetTextureOffsetU(float u, int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t) { m.offsetU = u; });
}

void LunaModel::SetTextureOffsetV(float v, int32_t mesh) {
  ForMeshes(meshes, mesh, [&](LunaMesh& m, size_t) { m.offsetV = v; });
}

// world = S * R * T; flags are unused.
void LunaModel::UpdateTransform(int32_t) {
  kit::MatIdentity(world);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) world[i * 4 + j] = scale[i] * rotation[i * 3 + j];
  for (int j = 0; j < 3; ++j) world[12 + j] = position[j];
}

void LunaModel::Render() {
  for (size_t i = 0; i < meshes.size(); ++i)
    if (!IsBaked(this, i)) {
      BakeMesh(meshes[i]);
      SetBaked(this, i, true);
    }
  if (kit::DrawsUnseen()) return;

  // A billboard keeps its scale and position but takes the camera's turn
  // undone, so it always faces the camera.
  float facing[16];
  kit::MatIdentity(facing);
  const float* view = kit::GetRenderState().view;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) facing[i * 4 + j] = scale[i] * view[j * 4 + i];
  for (int j = 0; j < 3; ++j) facing[12 + j] = position[j];
  bool anyBillboard = std::any_of(meshes.begin(), meshes.end(), [](const LunaMesh& m) { return m.billboard; });

  if (kit::DrawLogOn()) {
    LunaDrawRecord r;
    r.op = LunaDrawRecord::MODEL;
    r.picture = name;
    for (size_t i = 0; r.picture.empty() && i < meshes.size(); ++i)
      for (const LunaMaterial& m : meshes[i].materials)
        if (m.texture) {
          r.picture = m.texture->name;
          break;
        }
    r.blend = kit::GetRenderState().blend;
    std::memcpy(r.position, position, sizeof(r.position));
    std::memcpy(r.world, anyBillboard ? facing : world, sizeof(r.world));
    kit::LogDraw(r);
  }

  for (LunaMesh& mesh : meshes) kit::Video().RenderMesh(this, &mesh, mesh.billboard ? facing : world);
}

// ---------------------------------------------------------------- shapes

LunaModel* LunaCreatePlaneXY(float width, float height, int32_t columns, int32_t rows, float textureScale,
                             LunaProgress) {
  return MakePlane(width, height, columns, rows, textureScale, false);
}

LunaModel* LunaCreatePlaneXZ(float width, float depth, int32_t columns, int32_t rows, float textureScale,
                             LunaProgress) {
  return MakePlane(width, depth, columns, rows, textureScale, true);
}

// Seen from inside: u runs around to the right of a viewer at the centre, v
// from the top pole down; normals point inward.
LunaModel* LunaCreateSphere(float rx, float ry, float rz, int32_t slices, int32_t stacks) {
  auto* model = new LunaModel;
  model->meshes.emplace_back();
  LunaMesh& mesh = model->meshes.back();
  int32_t ns = std::clamp(slices, 3, 1024), nt = std::clamp(stacks, 2, 1024);
  int32_t cols = ns + 1, rows = nt + 1;  // a seam column repeats the first for u = 1
  mesh.vertices.reserve(size_t(cols) * rows);
  for (int32_t j = 0; j < rows; ++j) {
    double phi = 3.141592653589793 * double(j) / double(nt);
    for (int32_t i = 0; i < cols; ++i) {
      double theta = 6.283185307179586 * double(i) / double(ns);
      double sx = std::sin(phi) * std::cos(theta), sy = std::cos(phi), sz = -std::sin(phi) * std::sin(theta);
      // The inward normal of the ellipsoid at this point.
      double nx = rx != 0 ? -sx / rx : 0, ny = ry != 0 ? -sy / ry : 0, nz = rz != 0 ? -sz / rz : 0;
      double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (nl > 0) nx /= nl, ny /= nl, nz /= nl;
      mesh.vertices.push_back(Vertex(float(rx * sx), float(ry * sy), float(rz * sz), float(nx), float(ny), float(nz),
                                     float(i) / float(ns), float(j) / float(nt)));
    }
  }
  GridIndices(mesh, 0, cols, rows);
  FinishMesh(mesh);
  return model;
}

// Centred on the origin; each face has its own four corners, the whole
// picture, and an outward normal.
LunaModel* LunaCreateBox(float sx, float sy, float sz) {
  auto* model = new LunaModel;
  model->meshes.emplace_back();
  LunaMesh& mesh = model->meshes.back();
  struct Face {
    float n[3], right[3], up[3];
  };
  static const Face kFaces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  const float half[3] = {sx * 0.5f, sy * 0.5f, sz * 0.5f};
  for (const Face& f : kFaces) {
    uint32_t base = uint32_t(mesh.vertices.size());
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        float s = i ? 1.0f : -1.0f, t = j ? -1.0f : 1.0f;
        float p[3];
        for (int k = 0; k < 3; ++k) p[k] = (f.n[k] + f.right[k] * s + f.up[k] * t) * half[k];
        mesh.vertices.push_back(Vertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], float(i), float(j)));
      }
    GridIndices(mesh, base, 2, 2);
  }
  FinishMesh(mesh);
  return model;
}

LunaModel* LunaCreateBillboard(float width, float height) {
  LunaModel* model = MakePlane(width, height, 2, 2, 1.0f, false);
  model->meshes[0].billboard = true;
  return model;
}

// One vertex per texel over the whole map (bilinear when the map is smaller
// than the grid the meshes need); the map's top row is the far (+z) edge.
LunaModel* LunaCreateHeightField(LunaSurface* map, int32_t divisions, float width, float depth, float height,
                                 float textureRepeat) {
  auto* model = new LunaModel;
  int32_t div = std::clamp(divisions, 1, 64);
  int32_t mw = 0, mh = 0;
  if (map && map->width > 0 && map->height > 0 && map->texels.size() >= size_t(map->width) * size_t(map->height)) {
    mw = map->width;
    mh = map->height;
  }
  // Cells per mesh side: enough for one cell per texel, at most 512 cells
  // across the whole field.
  int32_t texelCells = std::max(mw, mh) - 1;
  int32_t k = std::clamp((texelCells + div - 1) / div, 1, std::max(1, 512 / div));
  int32_t cells = div * k;

  auto sample = [&](float fx, float fz) -> float {  // fx, fz in 0..1
    if (mw == 0) return 0.0f;
    float x = fx * float(mw - 1), z = fz * float(mh - 1);
    int32_t x0 = std::min(int32_t(x), mw - 1), z0 = std::min(int32_t(z), mh - 1);
    int32_t x1 = std::min(x0 + 1, mw - 1), z1 = std::min(z0 + 1, mh - 1);
    float tx = x - float(x0), tz = z - float(z0);
    auto red = [&](int32_t ix, int32_t iz) {
      return float((map->texels[size_t(iz) * size_t(mw) + size_t(ix)] >> 16) & 0xFF);
    };
    float top = red(x0, z0) + (red(x1, z0) - red(x0, z0)) * tx;
    float bottom = red(x0, z1) + (red(x1, z1) - red(x0, z1)) * tx;
    return (top + (bottom - top) * tz) * (height / 255.0f);
  };

  float step = 1.0f / float(cells);
  for (int32_t mz = 0; mz < div; ++mz)
    for (int32_t mx = 0; mx < div; ++mx) {
      model->meshes.emplace_back();
      LunaMesh& mesh = model->meshes.back();
      mesh.vertices.reserve(size_t(k + 1) * (k + 1));
      for (int32_t j = 0; j <= k; ++j)
        for (int32_t i = 0; i <= k; ++i) {
          float fx = float(mx * k + i) * step, fz = float(mz * k + j) * step;
          float y = sample(fx, fz);
          // Normal from the slope between neighbouring grid points.
          float dx = width * step, dz = depth * step;
          float hl = sample(std::max(0.0f, fx - step), fz), hr = sample(std::min(1.0f, fx + step), fz);
          float hn = sample(fx, std::max(0.0f, fz - step)), hf = sample(fx, std::min(1.0f, fz + step));
          // +x runs with fx, +z against fz.
          float gx = dx != 0 ? (hr - hl) / (2 * dx) : 0, gz = dz != 0 ? (hn - hf) / (2 * dz) : 0;
          float nl = std::sqrt(gx * gx + 1 + gz * gz);
          mesh.vertices.push_back(Vertex(-width * 0.5f + width * fx, y, depth * 0.5f - depth * fz, -gx / nl, 1 / nl,
                                         -gz / nl, fx * textureRepeat, fz * textureRepeat));
        }
      GridIndices(mesh, 0, k + 1, k + 1);
      FinishMesh(mesh);
    }
  return model;
}

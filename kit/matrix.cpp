// Row-vector 4x4 matrices as Direct3D lays them out (v' = v * M, m[row * 4 +
// column], translation in the last row), left-handed.
#include <cmath>
#include <cstring>

#include "kit/kit_internal.h"

namespace kit {

namespace {

struct V3 {
  float x, y, z;
};
V3 Sub(const LunaVector3& a, const LunaVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Scale(const V3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

}  // namespace

void MatIdentity(float m[16]) {
  std::memset(m, 0, sizeof(float) * 16);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void MatMultiply(float out[16], const float a[16], const float b[16]) {
  float r[16];  // out may alias a or b
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = s;
    }
  std::memcpy(out, r, sizeof(r));
}

void MatPerspectiveFovLH(float out[16], float fovY, float aspect, float zn, float zf) {
  MatIdentity(out);
  float t = std::tan(fovY * 0.5f);
  // A zero field, aspect or depth range would divide by zero: keep identity.
  if (!(t > 0) || !(aspect > 0) || zf == zn) return;
  float yScale = 1.0f / t;
  out[0] = yScale / aspect;
  out[5] = yScale;
  out[10] = zf / (zf - zn);
  out[11] = 1.0f;
  out[14] = -zn * zf / (zf - zn);
  out[15] = 0.0f;
}

void MatOrthoLH(float out[16], float w, float h, float zn, float zf) {
  MatIdentity(out);
  if (w == 0 || h == 0 || zf == zn) return;
  out[0] = 2.0f / w;
  out[5] = 2.0f / h;
  out[10] = 1.0f / (zf - zn);
  out[14] = zn / (zn - zf);
}

void MatLookAtLH(float out[16], const LunaVector3& eye, const LunaVector3& at, const LunaVector3& up) {
  V3 z = Sub(at, eye);
  float zl = Length(z);
  z = zl > 0 ? Scale(z, 1.0f / zl) : V3{0, 0, 1};
  V3 u{up.x, up.y, up.z};
  V3 x = Cross(u, z);
  float xl = Length(x);
  // An up vector along the line of sight (a camera looking straight down
  // with +y up) leaves no sideways axis; take world +z as up instead, or +y
  // when looking along z.
  if (!(xl > 1e-6f * (Length(u) > 0 ? Length(u) : 1.0f))) {
    u = std::fabs(z.z) < 0.999f ? V3{0, 0, 1} : V3{0, 1, 0};
    x = Cross(u, z);
    xl = Length(x);
  }
  x = Scale(x, 1.0f / xl);
  V3 y = Cross(z, x);
  V3 e{eye.x, eye.y, eye.z};
  MatIdentity(out);
  out[0] = x.x;
  out[1] = y.x;
  out[2] = z.x;
  out[4] = x.y;
  out[5] = y.y;
  out[6] = z.y;
  out[8] = x.z;
  out[9] = y.z;
  out[10] = z.z;
  out[12] = -Dot(x, e);
  out[13] = -Dot(y, e);
  out[14] = -Dot(z, e);
}

}  // namespace kit

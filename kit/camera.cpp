// The kit camera: a projection (perspective or orthographic) and a view built
// from eye, target and up. Nothing reaches the device until Apply.
#include "kit/kit_internal.h"

namespace {
const float kDegree = 3.14159265358979f / 180.0f;
const float kViewportAspect = 640.0f / 480.0f;
}  // namespace

// A new camera looks from the origin along +z with +y up through a 45 degree
// perspective (near 1, far 1000).
LunaCamera::LunaCamera() {
  SetPerspective(45.0f, 1.0f, 1000.0f, 0.0f);
  ResetTransform();
  UpdateView();
}

void LunaCamera::SetPerspective(float fovDegrees, float nearZ, float farZ, float aspect) {
  if (aspect == 0.0f) aspect = kViewportAspect;
  kit::MatPerspectiveFovLH(projection, fovDegrees * kDegree, aspect, nearZ, farZ);
  ortho = false;
}

void LunaCamera::SetOrtho(float width, float height, float nearZ, float farZ) {
  kit::MatOrthoLH(projection, width, height, nearZ, farZ);
  ortho = true;
}

// Back to the origin looking along +z with +y up; the projection stays.
void LunaCamera::ResetTransform() {
  eye = {0, 0, 0};
  target = {0, 0, 1};
  up = {0, 1, 0};
}

// A null eye or target keeps the one set before.
void LunaCamera::LookAt(const LunaVector3* e, const LunaVector3* t, const LunaVector3* u) {
  if (e) eye = *e;
  if (t) target = *t;
  up = u ? *u : LunaVector3{0, 1, 0};
}

void LunaCamera::UpdateView() { kit::MatLookAtLH(view, eye, target, up); }

void LunaCamera::Apply() {
  kit::RenderState& s = kit::GetRenderState();
  for (int i = 0; i < 16; ++i) {
    s.view[i] = view[i];
    s.projection[i] = projection[i];
  }
  s.orthoCamera = ortho;
}

LunaCamera* LunaCreateCamera() { return new LunaCamera; }

/*
 * Checks cameras, transforms, generated shapes, vertex lighting, textures and X file loading by
 * the numbers they leave in matrices, meshes and the draw log, with video and audio set to null.
 * One global environment starts the kit before the tests and shuts it down after them. Lights,
 * texture pack, draw log and render state are shared by the whole process, so fixtures or the
 * tests themselves put them back. For the X tests, BinaryX writes tokens, MaterialsBinary builds a
 * scene from them and Compress packs it, and ExpectMaterialsScene holds text, binary and packed
 * files to the same result.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/packs/pack_writer.h"
#include "kit/kit_internal.h"

namespace fs = std::filesystem;

namespace {

const float kPi = 3.14159265f;
// Four of these make 65536, a full turn.
const int32_t kQuarter = 16384;  // a quarter turn in kit angle units

struct P3 {
  float x, y, z;
};

// v * M for a point (w = 1), divided by the resulting w.
P3 Transform(const float m[16], P3 v, float* wOut = nullptr) {
  float r[4];
  // Points are row vectors, so m[12] to m[14] hold the translation and a product A * B applies A
  // first.
  for (int j = 0; j < 4; ++j) r[j] = v.x * m[j] + v.y * m[4 + j] + v.z * m[8 + j] + m[12 + j];
  if (wOut) *wOut = r[3];
  return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

// Frame pixel of a world point under view * projection.
P3 ToScreen(const float view[16], const float projection[16], P3 v) {
  float vp[16];
  // View goes first because points multiply from the left; swapped arguments would project before
  // the camera is placed.
  kit::MatMultiply(vp, view, projection);
  P3 ndc = Transform(vp, v);
  // Maps -1..1 to a 640 x 480 frame, so x 0.5 lands on column 480. y is subtracted because rows
  // count downward, and z stays the depth, 0 at the near plane and 1 at the far one.
  return {320 + ndc.x * 320, 240 - ndc.y * 240, ndc.z};
}

void ExpectNear3(P3 got, P3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// A fresh model of one mesh to turn.
struct Turned {
  // The mesh only serves to have a model; the tests read nothing but its world matrix.
  LunaModel* m = LunaCreatePlaneXY(1, 1, 2, 2, 1);
  ~Turned() { m->Release(); }
  P3 Apply(P3 v) {
    // Rebuilds the world matrix from the turns, scale and position set so far, so Apply can be
    // called again after further changes.
    m->UpdateTransform();
    return Transform(m->world, v);
  }
};

class KitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The variables come before the start call, since the kit has to find them when it starts.
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    ASSERT_TRUE(LunaStartForTests());
  }
  void TearDown() override { LunaShutdownForTests(); }
};
// Registered while globals are initialised, before the tests run, so no main of its own is needed.
// GoogleTest owns the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

// Lights and ambient back to nothing.
void ResetLights() {
  // Colours return to white so that a test may enable a light without choosing one. Directions are
  // not reset: a test that enables a light has to set its direction itself.
  LunaSetAmbient(0);
  for (int i = 0; i < 8; ++i) {
    LunaEnableLight(i, 0);
    LunaSetLightColour(i, 1, 1, 1);
  }
}

class LightingTest : public ::testing::Test {
 protected:
  // Lights are global, so they are cleared on both sides: before, against what an earlier test
  // left, and after, for tests that do not use this fixture.
  void SetUp() override { ResetLights(); }
  void TearDown() override { ResetLights(); }
};

// ---------------------------------------------------------------- matrices and camera

TEST(Camera, PerspectiveTakesDegreesAndTheViewportAspect) {
  LunaCamera* c = LunaCreateCamera();
  // The last argument is the aspect; 0 takes the viewport's, here 640 / 480.
  c->SetPerspective(60, 1, 100, 0);
  // The angle is the vertical field of view, so half of it counts: 1 / tan 30 degrees is about
  // 1.732, and the x scale is that divided by 4/3, about 1.299.
  const float ys = 1.0f / std::tan(30.0f * kPi / 180.0f);
  // A left-handed projection for row vectors: element 11 copies z into w, while 100/99 and -100/99
  // map near 1 to depth 0 and far 100 to depth 1.
  const float want[16] = {ys / (640.0f / 480.0f), 0, 0, 0, 0, ys, 0, 0, 0, 0, 100.0f / 99.0f, 1, 0, 0,
                          -100.0f / 99.0f,        0};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(c->projection[i], want[i], 1e-5f) << i;
  // An explicit aspect is used as given.
  c->SetPerspective(90, 2, 10, 2.0f);
  // At 90 degrees the y scale is 1, so aspect 2 gives an x scale of 0.5. Near 2 and far 10 give
  // -20 / 8 = -2.5 in element 14.
  EXPECT_NEAR(c->projection[0], 0.5f, 1e-6f);
  EXPECT_NEAR(c->projection[5], 1.0f, 1e-6f);
  EXPECT_NEAR(c->projection[14], -2.0f * 10 / 8, 1e-6f);
  EXPECT_FALSE(c->ortho);
  c->Release();
}

TEST(Camera, StageCameraPutsTheLineOfSightAtTheCentreWithDepthInRange) {
  LunaCamera* c = LunaCreateCamera();
  // Comes to a 20 degree field of view.
  c->SetPerspective(10 + 640 / 64.0f, 1, 1200, 0);
  c->ResetTransform();
  LunaVector3 eye{0, 0, -10}, target{0, 0, 0};
  // No up vector is given; the checks on +x and +y below fix which way up the default is.
  c->LookAt(&eye, &target, nullptr);
  c->UpdateView();
  P3 ahead = ToScreen(c->view, c->projection, {0, 0, 500});
  EXPECT_NEAR(ahead.x, 320, 1e-3f);
  EXPECT_NEAR(ahead.y, 240, 1e-3f);
  // The eye stands at z -10, so near 1 lies at z -9 and far 1200 at z 1190.
  P3 nearPoint = ToScreen(c->view, c->projection, {0, 0, -9});   // on the near plane
  P3 farPoint = ToScreen(c->view, c->projection, {0, 0, 1190});  // on the far plane
  EXPECT_NEAR(nearPoint.z, 0, 1e-5f);
  EXPECT_NEAR(farPoint.z, 1, 1e-5f);
  // +x is right and +y is up on the screen.
  EXPECT_GT(ToScreen(c->view, c->projection, {10, 0, 100}).x, 320);
  EXPECT_LT(ToScreen(c->view, c->projection, {0, 10, 100}).y, 240);
  c->Release();
}

TEST(Camera, OrthoBattleCameraFollowsTheWorldToScreenRule) {
  struct Case {
    float w, cx, cy;
    P3 point;
  } cases[] = {
      {320, 0, 0, {0, 0, 0}},           {320, 0, 0, {160, 120, 0}},
      {960, -100, 40, {-580, -320, 0}}, {1000.5f, 37.25f, -12.5f, {123.5f, 99, 0}},
      {640, 10, 10, {10, 10, 500}},  // depth does not move a point
  };
  LunaCamera* c = LunaCreateCamera();
  for (const Case& k : cases) {
    // Height is three quarters of width, as on the 640 x 480 frame, so both axes scale alike: 320
    // wide gives 240 high and two pixels a unit.
    float h = k.w * 3.0f * 0.25f;
    c->SetOrtho(k.w, h, 1, 2000);
    c->ResetTransform();
    LunaVector3 eye{k.cx, k.cy, -100}, target{k.cx, k.cy, 0};
    c->LookAt(&eye, &target, nullptr);
    c->UpdateView();
    P3 s = ToScreen(c->view, c->projection, k.point);
    // With width 960 and centre (-100, 40), the point (-580, -320) is 480 left and 360 below. At
    // 2/3 pixel a unit that is 320 and 240 pixels, which puts it on the corner (0, 480).
    EXPECT_NEAR(s.x, 320 + (k.point.x - k.cx) * 640 / k.w, 1e-3f) << k.w;
    EXPECT_NEAR(s.y, 240 - (k.point.y - k.cy) * 480 / h, 1e-3f) << k.w;
    // Every point here has z 0 or 500, seen from an eye at z -100, so it is 100 or 600 away,
    // between near 1 and far 2000.
    EXPECT_GE(s.z, 0);
    EXPECT_LE(s.z, 1);
  }
  // Apply hands both matrices and the kind of camera to the device state.
  c->Apply();
  const kit::RenderState& rs = kit::GetRenderState();
  EXPECT_TRUE(rs.orthoCamera);
  // Compared byte by byte: Apply has to copy the matrices, not recompute them.
  EXPECT_EQ(0, memcmp(rs.view, c->view, sizeof(c->view)));
  EXPECT_EQ(0, memcmp(rs.projection, c->projection, sizeof(c->projection)));
  c->SetPerspective(30, 1, 2000, 0);
  // SetPerspective changes the camera alone; the device state follows when Apply is called.
  c->Apply();
  EXPECT_FALSE(kit::GetRenderState().orthoCamera);
  c->Release();
}

// The select and result screens look straight down with no up vector.
TEST(Camera, LookingStraightDownStillGivesAView) {
  LunaCamera* c = LunaCreateCamera();
  c->SetPerspective(30, 1, 2000, 0);
  LunaVector3 eye{0, 250, 0}, target{0, -100, 0};
  c->LookAt(&eye, &target, nullptr);
  c->UpdateView();
  // The line of sight is parallel to the y axis, so a cross product with a +y up vector is zero,
  // and normalising it would fill the view with NaN.
  for (float v : c->view) ASSERT_TRUE(std::isfinite(v));
  P3 centre = ToScreen(c->view, c->projection, {0, -100, 0});
  EXPECT_NEAR(centre.x, 320, 1e-3f);
  EXPECT_NEAR(centre.y, 240, 1e-3f);
  P3 right = ToScreen(c->view, c->projection, {50, -100, 0});
  // Pins the replacement for up: +z must point up the screen and +x to the right. 50 units at
  // distance 350 come to about 128 pixels, far beyond the margin of 10.
  P3 up = ToScreen(c->view, c->projection, {0, -100, 50});
  EXPECT_GT(right.x, 330);
  EXPECT_NEAR(right.y, 240, 1e-3f);
  EXPECT_LT(up.y, 230);
  c->Release();
}

// ---------------------------------------------------------------- transforms

TEST(Transform, RollTurnsCounterClockwiseWithYUp) {
  // A quarter roll takes +x to +y and +y to -x, which fixes the sign of the angle.
  Turned t;
  t.m->Roll(kQuarter);
  ExpectNear3(t.Apply({1, 0, 0}), {0, 1, 0});
  ExpectNear3(t.Apply({0, 1, 0}), {-1, 0, 0});
}

// A sprite facing +x, turned the way the fighters turn toward the left.
TEST(Transform, RollThenHalfHeadingPointsAlongTheAimMirroredNotUpsideDown) {
  // Each of these aims has a negative cosine, so each points to the left half.
  for (float aim : {kPi, 2.5f, -2.5f, 1.8f, -1.8f, 3.0f}) {
    Turned t;
    t.m->ResetTransform();
    // Own-axis turns work on the point last call first. Heading sends (1, 0, 0) to (-1, 0, 0),
    // then the roll by aim - pi turns that to (cos aim, sin aim). The top is untouched by heading
    // and ends with y = -cos aim, positive for these aims.
    t.m->Roll(LunaRadianToAngle(aim - kPi));
    t.m->Heading(LunaDegreeToAngle(180));
    P3 front = t.Apply({1, 0, 0});
    EXPECT_NEAR(front.x, std::cos(aim), 1e-3f) << aim;
    EXPECT_NEAR(front.y, std::sin(aim), 1e-3f) << aim;
    EXPECT_NEAR(front.z, 0, 1e-3f);
    P3 top = t.Apply({0, 1, 0});
    EXPECT_GT(top.y, 0) << aim;  // upright
    // Mirrored: front and top now turn clockwise from one to the other.
    EXPECT_LT(front.x * top.y - front.y * top.x, 0) << aim;
  }
}

TEST(Transform, OwnAxesAndWorldAxesComposeInOppositeOrders) {
  // The point lies on the x axis, so here the pitch leaves it alone and the roll takes it to +y.
  // In the world case the roll comes first and the turn about x carries +y on to +z, so a mixed-up
  // order shows.
  Turned local;
  local.m->Roll(kQuarter);
  local.m->Pitch(kQuarter);  // about the model's x: v * Rx * Rz
  ExpectNear3(local.Apply({1, 0, 0}), {0, 1, 0});
  Turned world;
  world.m->RotateZ(kQuarter);
  world.m->RotateX(kQuarter);  // about the world's x: v * Rz * Rx
  ExpectNear3(world.Apply({1, 0, 0}), {0, 0, 1});
}

TEST(Transform, WorldTurnPivotsOnThePositionAndScaleComesFirst) {
  Turned t;
  t.m->SetPosition(10, 0, 0);
  // The turn follows SetPosition yet must not swing the model about the origin: its centre stays
  // at (10, 0, 0) and only its +x side moves, to -z.
  t.m->RotateY(kQuarter);
  ExpectNear3(t.Apply({0, 0, 0}), {10, 0, 0});
  ExpectNear3(t.Apply({1, 0, 0}), {10, 0, -1});

  t.m->ResetTransform();
  // Scale, turn and position apply in that order whatever the order of the calls: (1, 0, 0)
  // becomes (2, 0, 0), then (0, 2, 0), then (5, 8, 7).
  t.m->SetScale(2, 3, 4);
  t.m->Roll(kQuarter);
  t.m->SetPosition(5, 6, 7);
  ExpectNear3(t.Apply({1, 0, 0}), {5, 8, 7});
  ExpectNear3(t.Apply({0, 1, 0}), {2, 6, 7});
  ExpectNear3(t.Apply({0, 0, 1}), {5, 6, 11});

  // A reset has to drop scale, turn and position together, leaving the identity.
  t.m->ResetTransform();
  ExpectNear3(t.Apply({1, 2, 3}), {1, 2, 3});
}

// ---------------------------------------------------------------- shapes

// Signed area in the plane of two axes of the triangle's corners.
float Winding(const LunaMesh& m, size_t t, int a, int b) {
  // Reads corner k of triangle t through the index list; axis 0, 1 or 2 picks x, y or z.
  auto c = [&](size_t k, int axis) {
    const LunaVertex& v = m.vertices[m.indices[t * 3 + k]];
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
  };
  // This is twice the area, but callers use only its sign: negative is clockwise with axis a to
  // the right and axis b up.
  return (c(1, a) - c(0, a)) * (c(2, b) - c(0, b)) - (c(1, b) - c(0, b)) * (c(2, a) - c(0, a));
}

TEST(Shapes, PlaneXYStandsUprightTowardMinusZ) {
  // 3 and 2 count vertices, not quads: 3 x 2 vertices make two quads, hence four triangles and
  // twelve indices.
  LunaModel* p = LunaCreatePlaneXY(40, 30, 3, 2, 2.0f);
  ASSERT_EQ(p->meshes.size(), 1u);
  const LunaMesh& m = p->meshes[0];
  ASSERT_EQ(m.vertices.size(), 6u);
  ASSERT_EQ(m.indices.size(), 2u * 2 * 3);
  EXPECT_EQ(m.triangleMaterial.size(), 4u);
  EXPECT_EQ(m.materials.size(), 1u);
  // Vertices run row by row from the top left, so index 5 is the bottom right. The texture repeats
  // twice over the plane, which gives the middle column u 1.
  struct Corner {
    size_t i;
    float x, y, u, v;
  } corners[] = {{0, -20, 15, 0, 0}, {1, 0, 15, 1, 0}, {2, 20, 15, 2, 0}, {3, -20, -15, 0, 2}, {5, 20, -15, 2, 2}};
  for (const Corner& c : corners) {
    const LunaVertex& v = m.vertices[c.i];
    EXPECT_FLOAT_EQ(v.x, c.x) << c.i;
    EXPECT_FLOAT_EQ(v.y, c.y) << c.i;
    EXPECT_FLOAT_EQ(v.z, 0);
    EXPECT_FLOAT_EQ(v.u, c.u) << c.i;
    EXPECT_FLOAT_EQ(v.v, c.v) << c.i;
    EXPECT_FLOAT_EQ(v.nz, -1);
  }
  // Clockwise as seen from -z (x right, y up): negative area in x, y.
  for (size_t t = 0; t < 4; ++t) EXPECT_LT(Winding(m, t, 0, 1), 0) << t;
  p->Release();
}

TEST(Shapes, PlaneXZLiesFlatFacingUp) {
  LunaModel* p = LunaCreatePlaneXZ(1000, 800, 20, 20, 20);
  const LunaMesh& m = p->meshes[0];
  // 20 x 20 vertices share edges between 19 x 19 quads of two triangles.
  ASSERT_EQ(m.vertices.size(), 400u);
  EXPECT_EQ(m.indices.size(), 19u * 19 * 2 * 3);
  const LunaVertex &first = m.vertices.front(), &last = m.vertices.back();
  // Rows start at the far edge: the first vertex has the greatest z and the last the smallest.
  EXPECT_FLOAT_EQ(first.x, -500);
  EXPECT_FLOAT_EQ(first.z, 400);
  EXPECT_FLOAT_EQ(last.x, 500);
  EXPECT_FLOAT_EQ(last.z, -400);
  EXPECT_FLOAT_EQ(last.u, 20);
  EXPECT_FLOAT_EQ(last.v, 20);
  for (const LunaVertex& v : m.vertices) {
    ASSERT_FLOAT_EQ(v.y, 0);
    ASSERT_FLOAT_EQ(v.ny, 1);
  }
  // Clockwise seen from above with +z up the screen: negative area in x, z.
  EXPECT_LT(Winding(m, 0, 0, 2), 0);
  p->Release();
  // Too few vertices still make one quad.
  LunaModel* q = LunaCreatePlaneXZ(10, 10, 0, -3, 1);
  EXPECT_EQ(q->meshes[0].vertices.size(), 4u);
  q->Release();
}

TEST(Shapes, SphereIsAnEllipsoidSeenFromInside) {
  LunaModel* s = LunaCreateSphere(400, 300, 200, 10, 8);
  const LunaMesh& m = s->meshes[0];
  // 10 x 8 segments need 11 x 9 vertices: the seam column is stored twice, since one vertex cannot
  // hold both u 0 and u 1.
  ASSERT_EQ(m.vertices.size(), 11u * 9);
  EXPECT_EQ(m.indices.size(), 10u * 8 * 6);
  float minU = 1, maxU = 0;
  for (const LunaVertex& v : m.vertices) {
    // The arguments are radii. Dividing each coordinate by its own radius puts a point of the
    // ellipsoid on the unit sphere, so the sum is 1.
    float r = (v.x / 400) * (v.x / 400) + (v.y / 300) * (v.y / 300) + (v.z / 200) * (v.z / 200);
    ASSERT_NEAR(r, 1, 1e-4f);
    ASSERT_LT(v.nx * v.x + v.ny * v.y + v.nz * v.z, 0);  // inward
    minU = std::min(minU, v.u);
    maxU = std::max(maxU, v.u);
  }
  EXPECT_FLOAT_EQ(minU, 0);
  EXPECT_FLOAT_EQ(maxU, 1);
  EXPECT_NEAR(m.vertices.front().y, 300, 1e-3f);  // v 0 at the top
  EXPECT_FLOAT_EQ(m.vertices.front().v, 0);
  EXPECT_NEAR(m.vertices.back().y, -300, 1e-3f);
  EXPECT_FLOAT_EQ(m.vertices.back().v, 1);
  // u grows to the right of a viewer at the centre looking out at the equator.
  const LunaVertex& a = m.vertices[4 * 11 + 2];
  const LunaVertex& b = m.vertices[4 * 11 + 3];
  // In left-handed space with y up, looking along (x, z) has (z, -x) on the right: looking along
  // +z gives +x.
  float rightX = a.z, rightZ = -a.x;  // right of looking along (a.x, a.z), y up
  EXPECT_GT((b.x - a.x) * rightX + (b.z - a.z) * rightZ, 0);
  s->Release();
}

TEST(Shapes, BoxHasSixOutwardFaces) {
  LunaModel* b = LunaCreateBox(10, 20, 30);
  const LunaMesh& m = b->meshes[0];
  // Four vertices a face, not eight in all, because a corner needs a different normal on each of
  // its three faces.
  ASSERT_EQ(m.vertices.size(), 24u);
  ASSERT_EQ(m.indices.size(), 36u);
  for (const LunaVertex& v : m.vertices) {
    // The arguments are full edge lengths, so the faces lie at half of them.
    EXPECT_FLOAT_EQ(std::fabs(v.x), 5);
    EXPECT_FLOAT_EQ(std::fabs(v.y), 10);
    EXPECT_FLOAT_EQ(std::fabs(v.z), 15);
    EXPECT_GT(v.nx * v.x + v.ny * v.y + v.nz * v.z, 0);
  }
  // Each triangle is clockwise seen from outside, so that in left-handed
  // space (b - a) x (c - a) points outward, along the face normal.
  for (size_t t = 0; t < 12; ++t) {
    const LunaVertex& p0 = m.vertices[m.indices[t * 3]];
    const LunaVertex& p1 = m.vertices[m.indices[t * 3 + 1]];
    const LunaVertex& p2 = m.vertices[m.indices[t * 3 + 2]];
    float e1[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, e2[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    // The cross product of the two edges. Its sign against the stored normal catches a reversed
    // winding, which the vertex checks above cannot see.
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    EXPECT_GT(n[0] * p0.nx + n[1] * p0.ny + n[2] * p0.nz, 0) << t;
  }
  b->Release();
}

TEST(Shapes, HeightFieldTakesHeightsFromTheRedChannel) {
  auto* map = new LunaSurface;
  map->width = 3;
  map->height = 3;
  // Red 0 everywhere but 255 at the centre and 51 in the top-left corner.
  map->texels.assign(9, 0xFF00FFFFu);
  // The other texels have red 0 but full green and blue, so a height taken from brightness or a
  // wrong channel would raise the whole field. 0x33 is 51, a fifth of 255, and so gives 10 of the
  // height 50.
  map->texels[4] = 0xFFFF0000u;
  map->texels[0] = 0xFF330000u;
  LunaModel* f = LunaCreateHeightField(map, 2, 200, 100, 50, 10);
  ASSERT_EQ(f->meshes.size(), 4u);
  float highest = -1;
  // Both pointers lead into the field's own vertices, so they must not be used after its Release.
  const LunaVertex* corner = nullptr;
  const LunaVertex* top = nullptr;
  for (const LunaMesh& m : f->meshes)
    for (const LunaVertex& v : m.vertices) {
      EXPECT_GE(v.x, -100);
      EXPECT_LE(v.x, 100);
      EXPECT_GE(v.z, -50);
      EXPECT_LE(v.z, 50);
      EXPECT_GT(v.ny, 0);
      if (v.y > highest) highest = v.y, top = &v;
      // Exact comparison is meant: the corner must sit on the edge itself, with no rounding gap.
      if (v.x == -100 && v.z == 50) corner = &v;
    }
  ASSERT_TRUE(top && corner);
  EXPECT_FLOAT_EQ(highest, 50);
  EXPECT_FLOAT_EQ(top->x, 0);
  EXPECT_FLOAT_EQ(top->z, 0);
  // The texture repeats 10 times over the field, so its middle has u 5.
  EXPECT_FLOAT_EQ(top->u, 5);
  EXPECT_FLOAT_EQ(corner->y, 10);  // the map's top row is the far edge
  EXPECT_FLOAT_EQ(corner->u, 0);
  EXPECT_FLOAT_EQ(corner->v, 0);
  f->Release();
  // A missing map gives a flat field; silly divisions are kept in range.
  auto* empty = new LunaSurface;
  // 0 lies below the usable range and 100000 far above it; both must still give at least one mesh.
  for (int32_t div : {0, 1, 16, 100000}) {
    LunaModel* g = LunaCreateHeightField(empty, div, 10, 10, 5, 1);
    ASSERT_FALSE(g->meshes.empty());
    for (const LunaMesh& m : g->meshes)
      for (const LunaVertex& v : m.vertices) ASSERT_FLOAT_EQ(v.y, 0);
    g->Release();
  }
  // A null map is accepted as well and still returns a model to release.
  LunaCreateHeightField(nullptr, 4, 10, 10, 5, 1)->Release();
  empty->Release();
  map->Release();
}

// ---------------------------------------------------------------- lighting, textures, drawing

TEST_F(LightingTest, UnlitVerticesTakeTheMaterialColour) {
  LunaModel* p = LunaCreatePlaneXY(1, 1, 2, 2, 1);
  p->SetLightingMode(LUNA_LIGHTING_NONE);
  // The arguments are red, green, blue, alpha, while the vertex colour is packed alpha first. 0.5
  // is 127.5 of 255 and rounds to 0x80; 0.25 is 63.75 and rounds to 0x40.
  p->SetMaterialColour(0.5f, 0.25f, 1.0f, 0.5f);
  p->BakeLighting();
  for (const LunaVertex& v : p->meshes[0].vertices) EXPECT_EQ(v.colour, 0x808040FFu);
  p->Release();
}

TEST_F(LightingTest, VertexLightingAddsAmbientAndFacingLights) {
  LunaSetAmbient(0.2f);
  // The first vector has length 2 on purpose: its light must count once, so the direction has to
  // be normalised. The vectors tell which way the light travels, so one along +z meets the face
  // whose normal is -z.
  LunaVector3 toward{0, 0, 2}, away{0, 0, -1}, side{1, 0, 0};
  LunaSetLightDirection(0, &toward);  // shines on the plane's -z face
  LunaSetLightColour(0, 1, 0.5f, 0);
  LunaEnableLight(0, 1);
  LunaSetLightDirection(1, &away);  // from behind: nothing
  // This light keeps the white of ResetLights, so any leak from behind would brighten all three
  // channels.
  LunaEnableLight(1, 1);
  LunaSetLightDirection(2, &side);  // disabled
  LunaSetLightColour(2, 1, 1, 1);
  LunaModel* p = LunaCreatePlaneXY(1, 1, 2, 2, 1);
  p->SetLightingMode(LUNA_LIGHTING_VERTEX_COLOUR);
  p->SetMaterialColour(0.5f, 0.5f, 0.8f, 0.6f);
  p->BakeLighting();
  // (0.2 + (1, 0.5, 0)) * (0.5, 0.5, 0.8) = (0.6, 0.35, 0.16), alpha 0.6.
  for (const LunaVertex& v : p->meshes[0].vertices) EXPECT_EQ(v.colour, 0x99995929u);
  // Too much light saturates.
  LunaSetAmbient(3);
  p->BakeLighting();
  EXPECT_EQ(p->meshes[0].vertices[0].colour, 0x99FFFFFFu);
  p->Release();
}

TEST_F(LightingTest, RenderBakesMeshesNeverBakedOrChangedSince) {
  LunaModel* p = LunaCreatePlaneXY(1, 1, 2, 2, 1);
  // No lighting mode is chosen, and full green with every light and the ambient off shows that a
  // new plane is unlit.
  p->SetMaterialColour(0, 1, 0, 1);
  p->UpdateTransform();
  p->Render();
  EXPECT_EQ(p->meshes[0].vertices[0].colour, 0xFF00FF00u);
  // A changed material must make the next Render bake again without a call to BakeLighting.
  p->SetMaterialColour(1, 0, 0, 1);
  p->Render();
  EXPECT_EQ(p->meshes[0].vertices[0].colour, 0xFFFF0000u);
  // Lights changed after a bake leave the baked colours alone.
  p->SetLightingMode(LUNA_LIGHTING_VERTEX_COLOUR);
  LunaSetAmbient(1);
  p->BakeLighting();
  // Had Render baked again here, ambient 0 with all lights off would have turned the plane black.
  LunaSetAmbient(0);
  p->Render();
  EXPECT_EQ(p->meshes[0].vertices[0].colour, 0xFFFF0000u);
  p->Release();
}

int gTexturesFreed = 0;
// Counts destructions, so a test can see the very call that drops the last reference.
struct CountedTexture : LunaTexture {
  explicit CountedTexture(const char* n) { name = n; }
  ~CountedTexture() override { ++gTexturesFreed; }
};

TEST(Models, TexturesAreHeldByTheModelUntilReplacedOrReleased) {
  // The counter is a global that other tests also raise through this type.
  gTexturesFreed = 0;
  auto* first = new CountedTexture("first");
  auto* second = new CountedTexture("second");
  LunaModel* p = LunaCreatePlaneXY(1, 1, 2, 2, 1);
  p->SetTexture(0, first, -1, -1);
  p->SetTexture(1, second, -1, -1);  // stages other than 0 are ignored
  // Gives up the test's own reference; only the model keeps the texture alive now.
  first->Release();
  EXPECT_EQ(gTexturesFreed, 0);
  EXPECT_EQ(p->meshes[0].materials[0].texture, first);
  // Replacing the texture drops the model's reference to the first one, which was its last.
  p->SetTexture(0, second, 0, 0);
  EXPECT_EQ(gTexturesFreed, 1);
  // A model that took a reference before checking the mesh index would keep second alive, and the
  // final count would stay at 1.
  p->SetTexture(0, second, 5, -1);  // no such mesh: nothing happens
  second->Release();
  EXPECT_EQ(gTexturesFreed, 1);
  p->Release();
  EXPECT_EQ(gTexturesFreed, 2);
}

TEST(Models, RenderLogsOneRecordAndFogAndOffsetsReachTheMeshes) {
  LunaEnableDrawLog(true);
  // The log is global and may hold records of earlier draws, so it is emptied before the one that
  // is counted.
  LunaClearDrawLog();
  auto* tex = new CountedTexture("07moon");
  LunaModel* p = LunaCreatePlaneXZ(10, 10, 2, 2, 1);
  p->SetTexture(0, tex);
  tex->Release();
  p->SetFogMode(LUNA_FOG_LINEAR);
  // The U offset is set without a mesh index and the V offset for mesh 0; both must reach the
  // plane's only mesh.
  p->SetTextureOffsetU(0.25f);
  p->SetTextureOffsetV(0.75f, 0);
  p->SetPosition(1, 2, 3);
  p->UpdateTransform();
  p->Render();
  ASSERT_EQ(LunaGetDrawLog().size(), 1u);
  const LunaDrawRecord& r = LunaGetDrawLog()[0];
  EXPECT_EQ(r.op, LunaDrawRecord::MODEL);
  // The record carries the name of the texture, which the model alone still holds.
  EXPECT_EQ(r.picture, "07moon");
  EXPECT_EQ(r.position[2], 3);
  EXPECT_EQ(0, memcmp(r.world, p->world, sizeof(p->world)));
  const LunaMesh& m = p->meshes[0];
  EXPECT_EQ(m.fog, LUNA_FOG_LINEAR);
  EXPECT_EQ(m.offsetU, 0.25f);
  EXPECT_EQ(m.offsetV, 0.75f);
  p->Release();
  LunaClearDrawLog();
  LunaEnableDrawLog(false);
}

TEST(Models, BillboardFacesTheCameraWhateverTheModelsTurn) {
  LunaCamera* c = LunaCreateCamera();
  LunaVector3 eye{0, 0, 0}, target{1, 0.5f, -2};
  c->LookAt(&eye, &target, nullptr);
  c->UpdateView();
  c->Apply();
  LunaEnableDrawLog(true);
  LunaClearDrawLog();
  LunaModel* b = LunaCreateBillboard(2, 2);
  EXPECT_TRUE(b->meshes[0].billboard);
  // The roll must vanish from the drawn matrix, while the scale and position set next must survive
  // in it.
  b->Roll(12345);
  b->SetScale(3, 3, 3);
  b->SetPosition(10, 5, -20);
  b->UpdateTransform();
  b->Render();
  ASSERT_EQ(LunaGetDrawLog().size(), 1u);
  const float* world = LunaGetDrawLog()[0].world;
  // In view space the quad is the upright, unturned square, scaled.
  float wv[16];
  // World times view takes the quad into camera space, where facing the camera means its axes line
  // up with x and y.
  kit::MatMultiply(wv, world, c->view);
  P3 centre = Transform(wv, {0, 0, 0});
  P3 right = Transform(wv, {1, 0, 0}), up = Transform(wv, {0, 1, 0});
  // Subtracting the centre removes the position, so what remains is the turn and the scale of 3.
  ExpectNear3({right.x - centre.x, right.y - centre.y, right.z - centre.z}, {3, 0, 0});
  ExpectNear3({up.x - centre.x, up.y - centre.y, up.z - centre.z}, {0, 3, 0});
  ExpectNear3(Transform(world, {0, 0, 0}), {10, 5, -20});
  b->Release();
  c->Release();
  LunaClearDrawLog();
  LunaEnableDrawLog(false);
  // Apply left this camera's view in the shared render state, where it would steer later
  // billboards.
  kit::MatIdentity(kit::GetRenderState().view);
}

// ---------------------------------------------------------------- X models

// Binary X, token by token.
struct BinaryX {
  std::vector<char> b;
  bool doubles;
  // The header takes exactly 16 bytes, and its last four digits give the float width in bits.
  explicit BinaryX(bool wide = false) : doubles(wide) { Raw(wide ? "xof 0303bin 0064" : "xof 0303bin 0032"); }
  void Raw(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
  // Words go out low byte first, and D builds its 32 bits from two of them in the same order.
  void W(uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
  }
  void D(uint32_t v) {
    W(uint16_t(v & 0xFFFF));
    W(uint16_t(v >> 16));
  }
  // A name is its token, a 32-bit length and the characters, without a closing zero.
  BinaryX& Name(const std::string& s) {
    W(1);
    D(uint32_t(s.size()));
    Raw(s);
    return *this;
  }
  // Writes the kind, the optional object name and the opening brace. Methods return the writer so
  // that calls chain, and each Open needs its own Close.
  BinaryX& Open(const std::string& kind, const std::string& name = "") {
    Name(kind);
    if (!name.empty()) Name(name);
    W(0x0a);
    return *this;
  }
  BinaryX& Close() {
    W(0x0b);
    return *this;
  }
  // A bare name in braces refers to an object defined elsewhere in the file instead of defining
  // one.
  BinaryX& Ref(const std::string& name) {
    W(0x0a);
    Name(name);
    return Close();
  }
  // One token covers the whole list, so counts and indices share it: {1, 3, 0, 1, 2} is one face
  // of three corners, 0, 1 and 2.
  BinaryX& Ints(std::initializer_list<uint32_t> v) {
    W(6);
    D(uint32_t(v.size()));
    for (uint32_t x : v) D(x);
    return *this;
  }
  BinaryX& Floats(std::initializer_list<float> v) {
    W(7);
    D(uint32_t(v.size()));
    for (float f : v) {
      // Only floats widen to 64 bits, matching the header; counts and indices stay at 32.
      if (doubles) {
        double d = f;
        char bytes[8];
        memcpy(bytes, &d, 8);
        b.insert(b.end(), bytes, bytes + 8);
        continue;
      }
      uint32_t bits;
      memcpy(&bits, &f, 4);
      D(bits);
    }
    return *this;
  }
  BinaryX& Str(const std::string& s) {
    W(2);
    D(uint32_t(s.size()));
    Raw(s);
    W(0x14);
    return *this;
  }
};

// The same scene as tests/data/x/materials.x.
std::vector<char> MaterialsBinary(const std::string& texture, bool doubles = false) {
  BinaryX x(doubles);
  // Eleven floats: four of diffuse colour, the power, three of specular and three of emissive.
  x.Open("Material", "Red").Floats({1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0}).Close();
  x.Open("Material", "Blue").Floats({0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}).Close();
  // The triangles stand at x 0, 10, 20 and 30, so one coordinate is enough for MeshAt to find a
  // mesh.
  x.Open("Frame", "Root");
  x.Open("Mesh", "First").Ints({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Ints({1, 3, 0, 1, 2});
  x.Open("MeshNormals").Ints({1}).Floats({0, 0, -1}).Ints({1, 3, 0, 0, 0}).Close();
  x.Open("MeshTextureCoords").Ints({3}).Floats({0, 0, 1, 0, 0, 1}).Close();
  x.Open("MeshMaterialList").Ints({1, 1, 0});
  // Green is defined inside the list of the first mesh, yet the second mesh refers to it by name,
  // so nested materials have to be found too.
  x.Open("Material", "Green").Floats({0, 1, 0, 0.5f, 10, 0.25f, 0.25f, 0.25f, 0.2f, 0.4f, 0.6f});
  x.Open("TextureFilename").Str(texture).Close();
  // Closes Green, the material list and the first mesh, in that order; the frame stays open for
  // the next two meshes.
  x.Close().Close().Close();
  x.Open("Mesh", "Second").Ints({3}).Floats({10, 0, 0, 11, 0, 0, 10, 1, 0}).Ints({1, 3, 0, 1, 2});
  x.Open("MeshMaterialList").Ints({1, 1, 0}).Ref("Green").Close().Close();
  x.Open("Mesh", "Third").Ints({6}).Floats({20, 0, 0, 21, 0, 0, 20, 1, 0, 30, 0, 0, 31, 0, 0, 30, 1, 0});
  x.Ints({2, 3, 0, 1, 2, 3, 3, 4, 5});
  // Two materials for two faces: face 0 takes list entry 0 and face 1 entry 1. Blue is listed
  // before Red but defined after it, so a loader using the file's order would swap them.
  x.Open("MeshMaterialList").Ints({2, 2, 0, 1}).Ref("Blue").Ref("Red").Close().Close();
  x.Close();
  return x.b;
}

// MSZIP: the body in blocks of at most blockSize bytes, each a raw deflate
// stream primed with the block before it.
std::vector<char> Compress(const std::vector<char>& plain, size_t blockSize) {
  // The 16 header bytes stay uncompressed; only the format tag at byte 8 changes.
  std::vector<char> out(plain.begin(), plain.begin() + 16);
  bool binary = memcmp(&plain[8], "bin ", 4) == 0;
  memcpy(&out[8], binary ? "bzip" : "tzip", 4);
  size_t start = 16;
  if (!binary) {  // the text body starts after the header line
    while (start < plain.size() && plain[start] != '\n') ++start;
    ++start;
  }
  // The total counts the plain body plus the 16-byte header and is stored low byte first.
  uint32_t total = uint32_t(plain.size() - start + 16);
  for (int i = 0; i < 4; ++i) out.push_back(char(total >> (8 * i)));
  for (size_t at = start; at < plain.size(); at += blockSize) {
    size_t n = std::min(blockSize, plain.size() - at);
    z_stream z{};
    // Negative window bits make zlib write raw deflate data without its own header and checksum.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (at > start) {
      // Earlier blocks are full ones, so this is the whole previous block in plain form. A reader
      // must keep that block as history or it cannot resolve the references into it.
      size_t dict = std::min<size_t>(blockSize, at - start);
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(&plain[at - dict]), uInt(dict));
    }
    // deflateBound leaves room for the worst case, so a single call with Z_FINISH reaches the end
    // of the stream.
    std::vector<char> packed(deflateBound(&z, uLong(n)) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(&plain[at]));
    z.avail_in = uInt(n);
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    packed.erase(packed.begin() + long(z.total_out), packed.end());
    deflateEnd(&z);
    // The stored size includes the two bytes "CK". Both sizes are 16-bit fields, which limits how
    // large blockSize may be.
    uint16_t stored = uint16_t(packed.size() + 2);
    out.push_back(char(n & 0xFF));
    out.push_back(char(n >> 8));
    out.push_back(char(stored & 0xFF));
    out.push_back(char(stored >> 8));
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

// A file that cannot be opened reads as an empty vector.
std::vector<char> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

class XModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLights();
    dir_ = fs::path(VELKYRA_ARTIFACTS) / "models";
    fs::create_directories(dir_);
    // The pack is global to the model loader; null means no pack, so textures come out as empty
    // pictures.
    LunaSetModelTexturePack(nullptr);
  }
  void TearDown() override {
    LunaSetModelTexturePack(nullptr);
    ResetLights();
  }
  std::string Write(const std::string& name, const std::vector<char>& bytes) {
    std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
  }
  std::string Text() { return std::string(VELKYRA_TEST_DATA) + "/x/materials.x"; }
  fs::path dir_;
};

// The mesh holding a vertex at this x.
const LunaMesh* MeshAt(const LunaModel* m, float x) {
  // Compares x exactly, after any frame matrices. The result points into the model and dies with
  // it; null means no vertex matched.
  for (const LunaMesh& mesh : m->meshes)
    for (const LunaVertex& v : mesh.vertices)
      if (v.x == x) return &mesh;
  return nullptr;
}

void ExpectColour(const LunaMesh* m, float r, float g, float b, float a, const char* what) {
  ASSERT_TRUE(m) << what;
  // One material a mesh is part of the rule: a source mesh whose faces use two materials has to
  // come back split.
  ASSERT_EQ(m->materials.size(), 1u) << what;
  const float* d = m->materials[0].diffuse;
  EXPECT_FLOAT_EQ(d[0], r) << what;
  EXPECT_FLOAT_EQ(d[1], g) << what;
  EXPECT_FLOAT_EQ(d[2], b) << what;
  EXPECT_FLOAT_EQ(d[3], a) << what;
}

// Every encoding of the scene gives each triangle its named material.
void ExpectMaterialsScene(const LunaModel* m, const std::string& textureFile, const std::string& entry) {
  ASSERT_FALSE(m->meshes.empty());
  const LunaMesh* first = MeshAt(m, 1);
  ExpectColour(first, 0, 1, 0, 0.5f, "first (own Green)");
  ExpectColour(MeshAt(m, 11), 0, 1, 0, 0.5f, "second ({Green})");
  ExpectColour(MeshAt(m, 21), 0, 0, 1, 1, "third, face 0 ({Blue})");
  ExpectColour(MeshAt(m, 31), 1, 0, 0, 1, "third, face 1 ({Red})");
  // ExpectColour's own assertion leaves only that function, so first is checked again before it is
  // used.
  ASSERT_TRUE(first);
  const LunaMaterial& green = first->materials[0];
  EXPECT_FLOAT_EQ(green.power, 10);
  EXPECT_FLOAT_EQ(green.specular[0], 0.25f);
  EXPECT_FLOAT_EQ(green.emissive[2], 0.6f);
  // The material keeps the file name as written. The lookup name drops the folder and the last
  // extension and is lower case: "maps/Sky.Day.JPG" becomes "sky.day".
  EXPECT_EQ(green.textureFile, textureFile);
  ASSERT_NE(green.texture, nullptr);
  EXPECT_EQ(green.texture->name, entry);
  // One picture serves both users of Green; Red has none.
  EXPECT_EQ(MeshAt(m, 11)->materials[0].texture, green.texture);
  EXPECT_EQ(MeshAt(m, 31)->materials[0].texture, nullptr);
  // The file's own Direct3D values: corner order, z and v as written.
  const LunaVertex* v[3] = {};
  // Does not rely on where the triangle or its vertices ended up; it looks for the one whose
  // second corner has x 1. If the corners were reordered, nothing matches and v stays null.
  for (size_t t = 0; t + 2 < first->indices.size(); t += 3)
    if (first->vertices[first->indices[t + 1]].x == 1)
      for (int k = 0; k < 3; ++k) v[k] = &first->vertices[first->indices[t + k]];
  ASSERT_TRUE(v[0]);
  EXPECT_FLOAT_EQ(v[0]->x, 0);
  EXPECT_FLOAT_EQ(v[1]->x, 1);
  EXPECT_FLOAT_EQ(v[2]->y, 1);
  EXPECT_FLOAT_EQ(v[2]->v, 1);
  EXPECT_FLOAT_EQ(v[1]->u, 1);
  EXPECT_FLOAT_EQ(v[0]->nz, -1);
  EXPECT_FLOAT_EQ(v[0]->z, 0);
}

TEST_F(XModelTest, TextFileReferencesGetTheNamedMaterials) {
  LunaModel* m = LunaCreateModelFromX(Text().c_str());
  // The model is named by the path it was loaded from.
  EXPECT_EQ(m->name, Text());
  ExpectMaterialsScene(m, "tex\\05Wall.BMP", "05wall");
  // No pack set: the picture is the kit's empty one.
  EXPECT_TRUE(MeshAt(m, 1)->materials[0].texture->Empty());
  m->Release();
}

TEST_F(XModelTest, BinaryAndCompressedFilesAlike) {
  std::vector<char> binary = MaterialsBinary("maps/Sky.Day.JPG");
  // 32768 bytes hold the whole scene in one block, while 97 cut it into many. Each file must load
  // to the same scene, whatever its float width or packing.
  std::vector<std::pair<std::string, std::vector<char>>> files = {
      {"bin.x", binary},
      {"bin64.x", MaterialsBinary("maps/Sky.Day.JPG", true)},
      {"bzip.x", Compress(binary, 32768)},
      {"bzip_blocks.x", Compress(binary, 97)},  // later blocks refer back into earlier ones
  };
  for (auto& [name, bytes] : files) {
    LunaModel* m = LunaCreateModelFromX(Write(name, bytes).c_str());
    SCOPED_TRACE(name);
    ExpectMaterialsScene(m, "maps/Sky.Day.JPG", "sky.day");
    m->Release();
  }
  LunaModel* t = LunaCreateModelFromX(Write("tzip.x", Compress(ReadFile(Text()), 200)).c_str());
  SCOPED_TRACE("tzip");
  ExpectMaterialsScene(t, "tex\\05Wall.BMP", "05wall");
  t->Release();
}

TEST_F(XModelTest, FrameMatricesPlaceTheirMeshesAndLooseMeshesStayPutInWhite) {
  std::string s =
      "xof 0303txt 0032\n"
      "Frame Outer {\n"
      " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }\n"
      " Frame Inner {\n"
      "  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n"
      "  Mesh { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;;\n"
      "   MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }\n"
      " }\n"
      "}\n"
      "Mesh Loose { 3; 7;0;0;, 8;0;0;, 7;1;0;; 1; 4;0,1,2,0;; }\n";
  LunaModel* m = LunaCreateModelFromX(Write("frames.x", std::vector<char>(s.begin(), s.end())).c_str());
  std::vector<P3> points;
  // Gathers the vertices of all meshes, since the order of the meshes is not part of what is
  // tested.
  for (const LunaMesh& mesh : m->meshes)
    for (const LunaVertex& v : mesh.vertices) points.push_back({v.x, v.y, v.z});
  auto has = [&](P3 p) {
    return std::any_of(points.begin(), points.end(), [&](P3 q) { return q.x == p.x && q.y == p.y && q.z == p.z; });
  };
  // Inner scales by 2, then Outer moves by 5 along z.
  EXPECT_TRUE(has({2, 0, 5}));
  EXPECT_TRUE(has({0, 2, 5}));
  EXPECT_TRUE(has({0, 0, 7}));
  EXPECT_TRUE(has({7, 0, 0}));
  EXPECT_TRUE(has({8, 0, 0}));
  // Three from each source mesh: the loose face repeats index 0 as its fourth corner, which must
  // not add a vertex.
  EXPECT_EQ(points.size(), 6u);
  // A mesh without a material list is white, not the file's first material.
  ExpectColour(MeshAt(m, 2), 1, 0, 0, 1, "inner");
  ExpectColour(MeshAt(m, 8), 1, 1, 1, 1, "loose");
  m->Release();
}

TEST_F(XModelTest, TextureNamesAreLookedUpInTheModelPack) {
  std::string pack = (dir_ / "model.dat").string();
  // The sizes differ, 2 x 2 against 1 x 1, so the width shows which picture was found.
  ASSERT_TRUE(WriteLagPack(pack, {{"05wall", 2, 2, LAG_BGRA8, {1, 2, 3, 4}}, {"other", 1, 1, LAG_BGRA8, {5}}}));
  LunaSetModelTexturePack(pack.c_str());
  LunaModel* m = LunaCreateModelFromX(Text().c_str());
  ASSERT_NE(MeshAt(m, 1), nullptr);
  LunaTexture* t = MeshAt(m, 1)->materials[0].texture;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->name, "05wall");
  m->Release();
  // A name the pack does not hold gives the empty picture.
  LunaModel* b = LunaCreateModelFromX(Write("bin.x", MaterialsBinary("tex\\Missing.bmp")).c_str());
  ASSERT_NE(MeshAt(b, 1), nullptr);
  ASSERT_NE(MeshAt(b, 1)->materials[0].texture, nullptr);
  EXPECT_TRUE(MeshAt(b, 1)->materials[0].texture->Empty());
  b->Release();
}

TEST_F(XModelTest, LitModelBakesEmissiveAndRendersEachMesh) {
  LunaSetAmbient(0.25f);
  LunaModel* m = LunaCreateModelFromX(Text().c_str());
  m->SetLightingMode(LUNA_LIGHTING_VERTEX_COLOUR);
  // The sum is (0.2, 0.65, 0.6), in bytes 33, A6 and 99, with 80 for the alpha.
  m->BakeLighting();
  // Green: 0.25 * (0, 1, 0) + (0.2, 0.4, 0.6), alpha 0.5.
  EXPECT_EQ(MeshAt(m, 1)->vertices[0].colour, 0x8033A699u);
  LunaSetAmbient(0);
  LunaEnableDrawLog(true);
  LunaClearDrawLog();
  m->UpdateTransform();
  m->Render();
  // The scene has several meshes, yet one Render call logs one record, under the model's name.
  ASSERT_EQ(LunaGetDrawLog().size(), 1u);
  EXPECT_EQ(LunaGetDrawLog()[0].picture, Text());
  LunaClearDrawLog();
  LunaEnableDrawLog(false);
  m->Release();
}

TEST_F(XModelTest, MissingOrDamagedFilesGiveEmptyModels) {
  // The first three fail before any object is read: no file, no bytes, and no X header.
  std::vector<std::string> paths = {(dir_ / "no_such.x").string(), Write("empty.x", {}),
                                    Write("not_x.x", {'h', 'e', 'l', 'l', 'o'})};
  auto text = [&](const std::string& name, const std::string& body) {
    std::string s = "xof 0303txt 0032\n" + body;
    return Write(name, std::vector<char>(s.begin(), s.end()));
  };
  // Counts and indices that would send the importer outside its arrays.
  paths.push_back(text("index.x", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"));
  // The count exceeds a signed 32-bit integer, and only one vertex follows it.
  paths.push_back(text("count.x", "Mesh { 4000000000; 0;0;0;; 1; 3;0,0,0;; }"));
  // The list promises one material but holds neither a definition nor a reference.
  paths.push_back(text("nolist.x", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; } }"));
  // The file ends with its braces still open.
  paths.push_back(text("open.x", "Frame A { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"));
  std::string deep;
  // A reader that calls itself for each nested frame without a limit would run out of stack here.
  for (int i = 0; i < 100000; ++i) deep += "Frame f {\n";
  deep += std::string(100000, '}');
  paths.push_back(text("deep.x", deep));
  BinaryX big;
  // 0x40000000 vertices of 12 bytes wrap to a size of 0 in 32 bits, so a size check after
  // multiplying would let them through.
  big.Open("Mesh").Ints({0x40000000}).Floats({0, 0, 0}).Close();
  paths.push_back(Write("big.x", big.b));
  std::vector<char> bad = Compress(MaterialsBinary("a.bmp"), 97);
  // The 16-byte header, the 4-byte total and two 2-byte sizes come first, which puts the mark at
  // byte 24.
  bad[24] = 'X';  // the first block's "CK"
  paths.push_back(Write("badzip.x", bad));
  for (const std::string& p : paths) {
    LunaModel* m = LunaCreateModelFromX(p.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->meshes.empty()) << p;
    // An empty model has to go through the same calls as a loaded one, because callers get no
    // other sign of failure.
    m->UpdateTransform();
    m->Render();
    m->Release();
  }
  LunaCreateModelFromX(nullptr)->Release();
  // Normals that do not fit their mesh are left out; the mesh stays.
  LunaModel* m = LunaCreateModelFromX(
      text("normals.x", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,7;; } }")
          .c_str());
  ASSERT_EQ(m->meshes.size(), 1u);
  for (const LunaVertex& v : m->meshes[0].vertices) EXPECT_EQ(v.nz, 0);
  m->Release();
}

TEST_F(XModelTest, EveryTruncationOfEachEncodingIsSafe) {
  std::vector<char> binary = MaterialsBinary("tex\\05Wall.BMP");
  // A small block size gives the packed file many block headers, so cuts fall inside sizes, marks
  // and data alike.
  std::vector<std::vector<char>> files = {ReadFile(Text()), binary, Compress(binary, 97)};
  for (const std::vector<char>& whole : files) {
    // Tries every length from 0 to one byte short of the whole; the whole files have tests of
    // their own.
    for (size_t n = 0; n < whole.size(); ++n) {
      std::string path = Write("cut.x", std::vector<char>(whole.begin(), whole.begin() + long(n)));
      LunaModel* m = LunaCreateModelFromX(path.c_str());
      ASSERT_NE(m, nullptr);
      // How much of a cut file loads is left open. Required are a model and indices that stay
      // inside their mesh's vertices.
      for (const LunaMesh& mesh : m->meshes)
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
      m->Release();
    }
  }
}

}  // namespace

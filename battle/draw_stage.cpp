// The nine stage backgrounds: built at battle start, animated and drawn in
// the stage pass through the perspective stage camera, freed at battle end.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"

// Builds one stage's models into gStageObjects and places them each frame from two phases and two
// scroll offsets. LoadStage appends models in a fixed order and DrawStage picks them by that
// index, so the two switches must change together. LoadStage does not empty the model and picture
// lists, so ReleaseStage has to run before another stage is loaded. DrawStage moves the phases
// unless the battle is paused, then places the models, or when drawing is unseen only sets the
// final render states.
f32 gStagePhaseA = 0.0f;
f32 gStagePhaseB = 0.0f;
// Texture offsets that wrap at 1, while the phases above are radians that wrap at a full turn.
// LoadStage and ReleaseStage reset none of the four.
f32 gStageScrollA = 0.0f;
f32 gStageScrollB = 0.0f;

namespace {

constexpr const char* kStagePack = "gf\\model.dat";

i32 Ang(f32 radians) { return LunaRadianToAngle(radians); }

// A textured stage model: unlit picture in its own colours, fog as given.
void AddTextured(LunaModel* model, const char* entry, i32 fog) {
  LunaTexture* picture = LunaCreateTextureFromPack(kStagePack, entry, 1);
  // A model that could not be created is still appended below as null, so the models after it keep
  // their indexes; Place then skips it.
  if (model) {
    model->SetTexture(0, picture, -1, -1);
    model->SetLightingMode(LUNA_LIGHTING_NONE, -1);
    model->SetMaterialColour(1.0f, 1.0f, 1.0f, 1.0f, -1);
    model->SetFogMode(fog, -1);
    model->BakeLighting(-1);
    model->BuildShader(-1);
  }
  gStageObjects.models.push_back(model);
  gStageObjects.pictures.push_back(picture);
}

void LoadStarField() {
  // ReleaseStage leaves the star list alone, so the stars of an earlier battle are dropped here.
  gStageObjects.stars.clear();
  for (i32 i = 0; i < 200; ++i) {
    // The angle lies between -135 and -45 degrees, so x spans about -141 to 141. The second draw
    // gives a y of about 30 to 299, all at the same depth.
    const f32 a = RandomFloat(-2.3561945f, -0.7853982f);
    const f32 b = RandomFloat(0.1f, 1.5f);
    StageStar s;
    s.x = std::cos(a) * 200.0f;
    s.y = std::sin(b) * 300.0f;
    s.z = 350.0f;
    gStageObjects.stars.push_back(s);
  }
}

// An index past the end gives null, which Place accepts, so a stage that is not loaded draws
// nothing instead of reading outside the list.
LunaModel* Model(size_t i) { return i < gStageObjects.models.size() ? gStageObjects.models[i] : nullptr; }

// One placement: the caller's operations run between the reset and the render.
template <class F>
void Place(LunaModel* m, F&& ops) {
  if (!m) return;
  // The reset lets one model be placed many times in a frame, as the stars, walls and blocks are,
  // without adding up earlier turns and positions.
  m->ResetTransform();
  ops(m);
  m->UpdateTransform();
  m->Render();
}

void Advance(f32& phase, f32 step, f32 bound) {
  phase = phase + step;
  // One subtraction is enough because every step in kSteps is far smaller than its bound, and
  // keeping the remainder avoids a jump in the motion.
  if (phase > bound) phase = phase - bound;
}

void AdvancePhases(i32 stage) {
  constexpr f32 kTurn = 6.2831855f;
  struct Steps {
    f32 a, b, sa, sb;
  };
  // One row per stage, indexed without a check here; DrawStage has already turned away numbers
  // outside 0 to 8. A phase step of 0.003 takes about 2094 frames for a full turn, and a scroll
  // step of 0.025 repeats after about 40.
  static constexpr Steps kSteps[9] = {
      {0.003f, 0.001f, 0.0f, 0.0f},   {0.003f, 0.001f, 0.003f, 0.001f}, {0.003f, 0.001f, 0.0f, 0.002f},
      {0.003f, 0.001f, 0.0f, 0.0f},   {0.003f, 0.002f, 0.0f, 0.01f},    {0.003f, 0.001f, 0.0f, 0.0f},
      {0.003f, 0.002f, 0.0f, 0.025f}, {0.003f, 0.001f, 0.0f, 0.001f},   {0.001f, 0.05f, 0.0f, 0.0f},
  };
  const Steps& s = kSteps[stage];
  Advance(gStagePhaseA, s.a, kTurn);
  Advance(gStagePhaseB, s.b, kTurn);
  // A zero step means the stage does not use that scroll, which then keeps whatever value it had.
  if (s.sa != 0.0f) Advance(gStageScrollA, s.sa, 1.0f);
  if (s.sb != 0.0f) Advance(gStageScrollB, s.sb, 1.0f);
}

// The render states the passes of stages 7 and 8 end with.
void LeaveRenderStates(i32 stage) {
  // These must match how DrawStage7 and stage 8 in DrawStage finish, or later drawing would differ
  // between seen and unseen frames. Stage 7 ends with the depth test off, stage 8 with it on.
  if (stage == 7) {
    LunaSetBlendMode(LUNA_BLEND_ALPHA);
    LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
    LunaSetRenderState(D3DRS_ZENABLE, 0);
  } else if (stage == 8) {
    LunaSetBlendMode(LUNA_BLEND_ALPHA);
    LunaSetRenderState(D3DRS_ZENABLE, 1);
  }
}

// (z, y) turned counter-clockwise by theta.
void Turn(f32 z, f32 y, f32 theta, f32* zOut, f32* yOut) {
  f32 v[2] = {z, y};
  RotateVector(v, theta);
  *zOut = v[0];
  *yOut = v[1];
}

void DrawStage7() {
  const f32 A = gStagePhaseA, B = gStagePhaseB, SB = gStageScrollB;
  (void)A;
  // Swings between -0.4 and 0. The sky's turn below is the same amount with the opposite sign, so
  // the moon and stars, which are moved by position only, keep pace with the sky.
  const f32 theta = std::sin(B) * -0.2f - 0.2f;
  const i32 skyTurn = Ang((std::sin(B) + 1.0f) * 0.2f);
  Place(Model(0), [&](LunaModel* m) {
    m->RotateX(skyTurn);
    m->SetPosition(0.0f, 0.0f, 0.0f);
  });
  LunaSetBlendMode(LUNA_BLEND_ADD);
  f32 z, y;
  Turn(225.0f, 80.0f, theta, &z, &y);
  Place(Model(2), [&](LunaModel* m) { m->SetPosition(0.0f, y, z); });
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetBlendMode(LUNA_BLEND_ADD);
  // With depth writes off, the overlapping star billboards do not cut each other out.
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  for (const StageStar& star : gStageObjects.stars) {
    Turn(star.z, star.y, theta, &z, &y);
    Place(Model(3), [&](LunaModel* m) { m->SetPosition(star.x, y, z); });
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  // The cloud strips are drawn without a depth test, so only their order decides what covers what.
  LunaSetRenderState(D3DRS_ZENABLE, 0);
  const f32 theta2 = std::sin(B) * -0.3f - 0.2f;
  // Rows run from far to near, with z from 220 down to 20 and y from 35 down to -5 before the
  // turn, so nearer rows are painted over farther ones.
  for (i32 r = 0; r < 6; ++r) {
    Turn(static_cast<f32>(220 - 40 * r), static_cast<f32>(35 - 8 * r), theta2, &z, &y);
    // Each row's texture is shifted a fifth from the next, so the rows do not show the same
    // stretch of cloud: row 0 is at 1.0 plus the scroll, row 5 at the scroll alone.
    const f32 u = static_cast<f32>(5 - r) * 0.2f + SB;
    // Five planes, each 40 wide and 40 apart, join into one strip from -100 to 100.
    for (i32 x = -80; x <= 80; x += 40) {
      Place(Model(1), [&](LunaModel* m) {
        m->SetTextureOffsetU(u, -1);
        m->RotateX(skyTurn);
        m->SetPosition(static_cast<f32>(x), y, z);
      });
    }
  }
}

}  // namespace

void LoadStage(i32 stage) {
  switch (stage) {
    case 0:
      LunaSetFog(100.0f, 280.0f, 0xFF829AFA);
      AddTextured(LunaCreateSphere(1000.0f, 1000.0f, 1000.0f, 20, 20), "00sky", LUNA_FOG_NONE);
      break;
    case 1:
      LunaSetFog(0.0f, 400.0f, 0xFF829AFA);
      // The order of these calls sets the indexes DrawStage uses: sky 0, clouds 1, forest 2.
      AddTextured(LunaCreateSphere(400.0f, 300.0f, 400.0f, 20, 20), "01sky", LUNA_FOG_NONE);
      AddTextured(LunaCreatePlaneXZ(1000.0f, 1000.0f, 20, 20, 20.0f), "01clowd", LUNA_FOG_LINEAR);
      AddTextured(LunaCreatePlaneXZ(1000.0f, 1000.0f, 20, 20, 20.0f), "01forest", LUNA_FOG_LINEAR);
      break;
    case 2:
      LunaSetFog(0.0f, 400.0f, 0xFF32C8FF);
      AddTextured(LunaCreateSphere(400.0f, 400.0f, 400.0f, 20, 20), "02sky", LUNA_FOG_NONE);
      AddTextured(LunaCreatePlaneXZ(1000.0f, 1000.0f, 10, 10, 50.0f), "02pool", LUNA_FOG_LINEAR);
      break;
    case 3: {
      LunaSetFog(50.0f, 1200.0f, 0xFF967850);
      LunaSurface* land = LunaCreateSurfaceFromPack(kStagePack, "03land", LUNA_SURFACE_ARGB32);
      LunaModel* field = LunaCreateHeightField(land, 16, 2000.0f, 2000.0f, 300.0f, 10.0f);
      // The surface is needed only to build the height field, so it is released here and never
      // enters gStageObjects.
      if (land) land->Release();
      AddTextured(field, "03skin", LUNA_FOG_LINEAR);
      break;
    }
    case 4:
      LunaSetFog(50.0f, 1200.0f, 0xFF331166);
      AddTextured(LunaCreatePlaneXY(500.0f, 500.0f, 20, 20, 10.0f), "04clowd", LUNA_FOG_LINEAR);
      break;
    case 5: {
      // This is the one stage that sets up a light. Its second model brings its own materials, so
      // it bypasses AddTextured and is appended by hand, leaving one picture for two models; the
      // two lists therefore do not pair up by index.
      LunaSetFog(600.0f, 1200.0f, 0xFF829AFA);
      AddTextured(LunaCreateSphere(400.0f, 400.0f, 400.0f, 20, 20), "05sky", LUNA_FOG_NONE);
      LunaSetAmbient(0.0f);
      LunaSetLightColour(0, 0.2f, 0.2f, 0.3f);
      LunaVector3 direction;
      direction.Set(-8.0f, -20.0f, 8.0f);
      LunaSetLightDirection(0, &direction);
      LunaEnableLight(0, 1);
      // Set before the model is loaded, so that its textures are looked for in the stage pack.
      LunaSetModelTexturePack(kStagePack);
      LunaModel* scene = LunaCreateModelFromX("gf\\model2.dat");
      if (scene) {
        scene->SetLightingMode(LUNA_LIGHTING_VERTEX_COLOUR, -1);
        scene->SetMaterialColour(0.5f, 0.5f, 0.8f, 1.0f, -1);
        scene->SetFogMode(LUNA_FOG_NONE, -1);
        scene->BuildShader(-1);
        scene->BakeLighting(-1);
      }
      gStageObjects.models.push_back(scene);
      break;
    }
    case 6:
      LunaSetFog(50.0f, 1200.0f, 0xFF111111);
      // A single plane serves for all four sides of the tunnel; DrawStage places it four times.
      AddTextured(LunaCreatePlaneXZ(160.0f, 2000.0f, 4, 20, 20.0f), "06wall", LUNA_FOG_LINEAR);
      break;
    case 7:
      LunaSetFog(10.0f, 600.0f, 0xFF0032FF);
      // Indexes for DrawStage7: sky 0, cloud strip 1, moon 2, star 3. The star positions are kept
      // apart in the star list and share that one model.
      AddTextured(LunaCreateSphere(400.0f, 400.0f, 400.0f, 10, 10), "07sky", LUNA_FOG_NONE);
      AddTextured(LunaCreatePlaneXY(40.0f, 30.0f, 2, 2, 1.0f), "07clowd", LUNA_FOG_LINEAR);
      AddTextured(LunaCreateBillboard(80.0f, 80.0f), "07moon", LUNA_FOG_NONE);
      AddTextured(LunaCreateBillboard(2.0f, 2.0f), "07star", LUNA_FOG_NONE);
      LoadStarField();
      break;
    case 8:
      LunaSetFog(600.0f, 1200.0f, 0xFF829AFA);
      AddTextured(LunaCreateSphere(400.0f, 300.0f, 400.0f, 20, 20), "08seal", LUNA_FOG_NONE);
      AddTextured(LunaCreateBox(10.0f, 10.0f, 10.0f), "08block", LUNA_FOG_NONE);
      AddTextured(LunaCreateSphere(400.0f, 300.0f, 400.0f, 20, 20), "08seal2", LUNA_FOG_NONE);
      break;
    default: break;
  }
}

// Null entries are skipped and both lists end up empty, so a second call does nothing. Fog and
// light settings are left as they are.
void ReleaseStage() {
  for (LunaTexture*& p : gStageObjects.pictures) {
    if (p) p->Release();
    p = nullptr;
  }
  for (LunaModel*& m : gStageObjects.models) {
    if (m) m->Release();
    m = nullptr;
  }
  gStageObjects.pictures.clear();
  gStageObjects.models.clear();
}

void DrawStage(i32 stage) {
  if (stage < 0 || stage > 8) return;
  // Done before the unseen test so that the background moves at the same pace whether or not a
  // frame is shown. A pause freezes the motion, but the stage is still drawn.
  if (!gPaused) AdvancePhases(stage);
  if (!LunaDrawingSeen()) {
    // Unseen, no model is placed: each placement starts from a reset, so none
    // carries over to a later frame. The render states end as the pass leaves them.
    LeaveRenderStates(stage);
    return;
  }
  const f32 A = gStagePhaseA, B = gStagePhaseB, SA = gStageScrollA, SB = gStageScrollB;
  switch (stage) {
    case 0:
      Place(Model(0), [&](LunaModel* m) {
        m->Pitch(Ang(std::sin(A) * 0.6f - 0.2f));
        m->Heading(Ang(B));
        m->SetPosition(0.0f, -200.0f, 0.0f);
      });
      break;
    case 1: {
      // All three layers share this pitch and heading, so sky, forest and clouds tilt as one. The
      // pitch swings between -0.8 and -0.4.
      const i32 pitch = Ang(std::sin(A) * 0.2f - 0.6f), heading = Ang(B);
      Place(Model(0), [&](LunaModel* m) {
        m->Pitch(pitch);
        m->Heading(heading);
        m->SetPosition(0.0f, -30.0f, 0.0f);
      });
      Place(Model(2), [&](LunaModel* m) {
        m->SetTextureOffsetV(SB, -1);
        m->Pitch(pitch);
        m->Heading(heading);
        m->SetPosition(0.0f, -100.0f, 0.0f);
      });
      // The cloud layer at -45 is drawn after the forest at -100, so the higher plane comes last.
      Place(Model(1), [&](LunaModel* m) {
        m->SetTextureOffsetV(SA, -1);
        m->Pitch(pitch);
        m->Heading(heading);
        m->SetPosition(0.0f, -45.0f, 0.0f);
      });
      break;
    }
    case 2: {
      const i32 pitch = Ang(std::sin(A) * 0.2f - 0.2f), heading = Ang(B);
      Place(Model(0), [&](LunaModel* m) {
        m->Pitch(pitch);
        m->Heading(heading);
        m->SetPosition(0.0f, -50.0f, 0.0f);
      });
      Place(Model(1), [&](LunaModel* m) {
        m->SetTextureOffsetV(SB, -1);
        m->Pitch(pitch);
        m->Heading(heading);
        m->SetPosition(0.0f, -30.0f, 0.0f);
      });
      break;
    }
    case 3:
      // Same colour as this stage's fog in LoadStage, so distant land fades into the background
      // without an edge; change the two together. Stage 4 pairs its clear and fog colours in the
      // same way. Neither has a sky sphere to cover the screen.
      LunaClearScreen(0xFF967850);
      Place(Model(0), [&](LunaModel* m) {
        m->Pitch(-Ang(std::sin(A) * 0.3f + 0.7853982f));
        m->SetPosition(0.0f, -200.0f, 1000.0f);
        m->RotateY(Ang(B));
      });
      break;
    case 4:
      LunaClearScreen(0xFF331166);
      // The same plane twice, the far one first, so the near layer is drawn over it.
      for (f32 z : {300.0f, 50.0f}) {
        Place(Model(0), [&](LunaModel* m) {
          m->SetTextureOffsetV(SB, -1);
          m->RotateY(Ang(std::sin(A) * 0.2f));
          m->RotateX(LunaDegreeToAngle(60));
          m->SetPosition(0.0f, 0.0f, z);
        });
      }
      break;
    case 5:
      Place(Model(0), [&](LunaModel* m) {
        m->Pitch(Ang(std::sin(A) * 0.8f - 0.5f));
        m->Heading(Ang(B));
        m->SetPosition(0.0f, -30.0f, 0.0f);
      });
      Place(Model(1), [&](LunaModel* m) {
        // The scene pitches less than the sky, by 0.6 against 0.8, so the two drift apart slightly
        // while sharing one heading.
        m->Pitch(Ang(std::sin(A) * 0.6f - 0.1f));
        m->Heading(Ang(B));
        m->SetScale(0.8f, 0.8f, 0.8f);
        m->SetPosition(0.0f, 60.0f, 300.0f);
      });
      break;
    case 6: {
      const i32 rx = Ang(std::sin(B) * 0.5f), ry = Ang(std::sin(A) * 0.2f);
      struct Wall {
        bool side;
        f32 x, y;
      };
      // The plane is 160 wide, so placing it 80 from the centre on each side closes a square
      // tunnel. The side walls are the same plane given a quarter turn about z.
      static constexpr Wall kWalls[4] = {{false, 0.0f, -80.0f},
                                         {false, 0.0f, 80.0f},
                                         {true, 80.0f, 0.0f},
                                         {true, -80.0f, 0.0f}};
      for (const Wall& w : kWalls) {
        Place(Model(0), [&](LunaModel* m) {
          m->RotateX(rx);
          m->RotateY(ry);
          m->SetTextureOffsetV(SB, -1);
          if (w.side) m->RotateZ(LunaDegreeToAngle(90));
          m->SetPosition(w.x, w.y, 0.0f);
        });
      }
      break;
    }
    case 7: DrawStage7(); break;
    case 8: {
      Place(Model(0), [&](LunaModel* m) {
        m->RotateY(Ang(A));
        m->SetPosition(0.0f, -30.0f, 0.0f);
      });
      // The second sphere is added over the first with the depth test off, so the first cannot
      // hide it. Both states are put back before the blocks, which need the depth test to cover
      // each other correctly.
      LunaSetBlendMode(LUNA_BLEND_ADD);
      LunaSetRenderState(D3DRS_ZENABLE, 0);
      Place(Model(2), [&](LunaModel* m) {
        // Turns the other way at three times the speed. Because the factor is a whole number, the
        // wrap of the phase at a full turn causes no jump.
        m->RotateY(Ang(A * -3.0f));
        m->SetPosition(0.0f, std::sin(B) * 10.0f - 35.0f, 0.0f);
      });
      LunaSetBlendMode(LUNA_BLEND_ALPHA);
      LunaSetRenderState(D3DRS_ZENABLE, 1);
      for (i32 i = 0; i < 20; ++i) {
        // Twenty columns a twentieth of a turn apart, with five blocks each, form a ring of radius
        // 150. At phase 0 column 5 stands at x = 150, z = 0. The heading uses the same angle, so
        // each block keeps its side to the centre as the ring turns.
        const f32 a = static_cast<f32>(i) * 0.31415927f + A;
        for (i32 y = -30; y <= 30; y += 15) {
          Place(Model(1), [&](LunaModel* m) {
            m->SetPosition(std::sin(a) * 150.0f, static_cast<f32>(y), std::cos(a) * 150.0f);
            m->Heading(Ang(a));
          });
        }
      }
      break;
    }
    default: break;
  }
}

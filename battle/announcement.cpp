/*
 * Runs the battle's centre-screen calls from one global record, so starting a call replaces the
 * one in progress. StartAnnouncement resets the record; each DrawAnnouncement then draws it and
 * advances timer, letters and particles, so time here is counted in draw calls. The start call
 * passes through three kinds on one running timer: 0 to 125, 126 to 180 and 181 to 200. Knock-out
 * and time over keep a single kind for the whole 0 to 200.
 */
#include "battle/announcement.h"

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "kit/luna.h"

Announcement gAnnouncement = {};

namespace {
constexpr f32 kStartFirst[8] = {-5.0f, -5.5f, -6.0f, -6.5f, -7.0f, -7.5f, -8.0f, -8.5f};
constexpr f32 kStartSecond[9] = {-1.0f, -1.5f, -2.0f, -2.5f, -3.0f, -3.5f, -4.0f, -4.5f, -5.0f};
// Here a letter starts to leave when its value passes zero, so the middle one goes first and the
// ends follow about 7 frames later.
constexpr f32 kStartEnd[9] = {-1.4f, -1.2f, -0.8f, -0.4f, 0.0f, -0.4f, -0.8f, -1.2f, -1.4f};
constexpr f32 kDecided[7] = {0.0f, -0.5f, -1.0f, -1.5f, -2.0f, -2.5f, -3.0f};

template <size_t N>
void SetLetters(const f32 (&values)[N]) {
  gAnnouncement.letters.assign(values, values + N);
}

void DrawBand(i32 alpha) { DrawCell(gBlackTexture, 0, 190, 640, 300, 0, 0, 30, 30, Alpha(alpha)); }

void DrawParticles(i32 t) {
  // Only the start call fills the particle list, so for the other calls this loop does nothing.
  i32 i = 0;
  for (AnnouncementParticle& q : gAnnouncement.particles) {
    i32 h;
    if (t < 80) {
      h = static_cast<i32>(static_cast<f32>(t) * 0.25f);
    } else if (t > 170) {
      h = static_cast<i32>(static_cast<f32>(200 - t) * 0.6f);
    } else {
      // The pulse repeats every 36 frames, and each particle runs 3 frames (30 degrees) ahead of
      // the one before it.
      const i32 d = ((3 * i + t) * 10) % 360;
      h = 20 - static_cast<i32>(CosTimes(static_cast<f32>(d) * 0.017453293f, -10.0f));
    }
    const LunaRect src = q.variant == 0 ? CellRect(0, 64, 63, 127) : CellRect(64, 64, 127, 127);
    const f32 fh = static_cast<f32>(h);
    const LunaRect dst = CellRect(static_cast<i32>(q.x - fh), static_cast<i32>(q.y - fh), static_cast<i32>(q.x + fh),
                                  static_cast<i32>(q.y + fh));
    DrawCell(gBlackTexture, dst, src, Alpha(100));

    // The target heading points from the particle to the screen centre at 320, 240. After frame
    // 150 it is reversed and the speed raised, so the particles scatter.
    f32 target = AngleOf(240.0f - q.y, 320.0f - q.x);
    f32 speed = 10.0f;
    if (t > 150) {
      target = target + kPi;
      speed = 18.0f;
    }
    TurnAngleToward(&q.heading, target, 0.12f);
    q.x = q.x + CosTimes(q.heading, speed);
    q.y = q.y + SinTimes(q.heading, speed);
    ++i;
  }
}

// Row of the "message" picture for each kind.
i32 WordTop(i32 kind) {
  switch (kind) {
    case ANNOUNCE_START: return 0;
    case ANNOUNCE_START_SECOND:
    // The second and end kinds share a row because the end kind makes the same word leave.
    case ANNOUNCE_START_END: return 60;
    case ANNOUNCE_TIME_OVER: return 120;
    default: return 180;
  }
}

// Letters coming in (kinds 0, 1, 3, 4): step, height base and alpha.
void DrawIncomingLetters(f32 step, i32 heightBase, i32 alpha) {
  Announcement& a = gAnnouncement;
  const i32 n = static_cast<i32>(a.letters.size());
  const i32 cy = static_cast<i32>(a.centreY);
  const i32 top = WordTop(a.kind);
  LunaTexture* letters = gBattleTextures[BATTLE_TEXTURE_MESSAGE];
  for (i32 j = 0; j < n; ++j) {
    f32& progress = a.letters[j];
    // Progress is stored back into the record, so a second draw in the same frame would double the
    // speed.
    progress = progress + step;
    if (progress <= 0.0f) continue;
    const f32 v = progress < 1.0f ? progress : 1.0f;
    // With base 110 the half height shrinks from 110 to 30 as v goes from 0 to 1, while the offset
    // closes from 50 to 0. Even letters come from above, odd ones from below. Progress keeps
    // growing past 1, but v stays at 1 and the letter rests.
    const i32 hh = heightBase - static_cast<i32>(v * 80.0f);
    const i32 o = 50 - static_cast<i32>(v * 50.0f);
    const i32 sj = (j % 2 == 0) ? -1 : 1;
    // Centres the row on centreX: nine letters start at 320 + 1 - 180 - 23 = 118 and end at 522.
    const i32 left = static_cast<i32>(a.centreX) + 1 - (n / 2) * 45 - (n % 2) * 23 + 45 * j;
    DrawCell(letters, left, cy + sj * o - hh, left + 44, cy + sj * o + hh, 45 * j, top, 45 * j + 44, top + 59,
             Alpha(alpha));
  }
}

void DrawLeavingLetters() {
  Announcement& a = gAnnouncement;
  const i32 n = static_cast<i32>(a.letters.size());
  const i32 cy = static_cast<i32>(a.centreY);
  const i32 top = WordTop(a.kind);
  LunaTexture* letters = gBattleTextures[BATTLE_TEXTURE_MESSAGE];
  for (i32 j = 0; j < n; ++j) {
    f32& progress = a.letters[j];
    progress = progress + 0.2f;
    f32 v = progress;
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    // Starts at 40, the half height at which base 120 leaves the letters of the second kind, so
    // the change of kind shows no jump. It then stretches to 120 while the letter fades and moves
    // out by 50.
    const i32 hh = 40 - static_cast<i32>(v * -80.0f);
    const i32 sj = (j % 2 == 0) ? -1 : 1;
    const i32 o = static_cast<i32>(v * -50.0f) * sj;
    i32 alpha = 255 - static_cast<i32>(v * 255.0f);
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    const i32 left = static_cast<i32>(a.centreX) + 1 - (n / 2) * 45 - (n % 2) * 23 + 45 * j;
    DrawCell(letters, left, cy - o - hh, left + 44, cy - o + hh, 45 * j, top, 45 * j + 44, top + 59, Alpha(alpha));
  }
}

}  // namespace

void StartAnnouncement(i32 kind) {
  Announcement& a = gAnnouncement;
  a.active = 1;
  a.kind = kind;
  a.timer = 0;
  a.letters.clear();
  a.particles.clear();
  a.centreX = 320.0f;
  a.centreY = 240.0f;
  switch (kind) {
    case ANNOUNCE_START: SetLetters(kStartFirst); break;
    case ANNOUNCE_KO:
    case ANNOUNCE_TIME_OVER: SetLetters(kDecided); break;
    default: break;
  }
  if (kind != ANNOUNCE_START) return;
  // 24 steps of 0.2617994 radians make a full circle. Each particle makes three RandomFloat calls,
  // so adding, dropping or reordering one shifts the random sequence for whatever draws next.
  for (i32 i = 0; i < 24; ++i) {
    AnnouncementParticle q{};
    q.heading = RandomFloat(-kPi, kPi);
    const f32 angle = static_cast<f32>(i) * 0.2617994f;
    q.variant = i & 1;
    q.x = CosTimes(angle, RandomFloat(800.0f, 1200.0f));
    q.y = SinTimes(angle, RandomFloat(800.0f, 1200.0f));
    a.particles.push_back(q);
  }
}

void DrawAnnouncement() {
  Announcement& a = gAnnouncement;
  if (!a.active) return;
  const i32 t = a.timer;
  DrawParticles(t);
  switch (a.kind) {
    case ANNOUNCE_START:
      DrawBand(t * 2 < 100 ? t * 2 : 100);
      // Full alpha up to frame 90, then 240 at 91, falling by 10 a frame to 0 at 115, before the
      // second kind takes over.
      DrawIncomingLetters(0.1f, 110, t > 90 ? ((115 - t) * 10 > 0 ? (115 - t) * 10 : 0) : 255);
      a.timer += 1;
      if (a.timer > 125) {
        a.kind = ANNOUNCE_START_SECOND;
        SetLetters(kStartSecond);
      }
      break;
    case ANNOUNCE_START_SECOND:
      DrawBand(100);
      DrawIncomingLetters(0.2f, 120, 255);
      a.timer += 1;
      if (a.timer > 180) {
        a.kind = ANNOUNCE_START_END;
        SetLetters(kStartEnd);
      }
      break;
    case ANNOUNCE_START_END:
      DrawBand((190 - t) * 5 > 0 ? (190 - t) * 5 : 0);
      DrawLeavingLetters();
      a.timer += 1;
      if (a.timer > 200) a.active = 0;
      break;
    case ANNOUNCE_KO:
    case ANNOUNCE_TIME_OVER: {
      // The band reaches 100 at frame 20, holds, and from 150 falls by 2 a frame to 0 at 200.
      const i32 band = t < 150 ? (t * 5 < 100 ? t * 5 : 100) : ((200 - t) * 2 > 0 ? (200 - t) * 2 : 0);
      DrawBand(band);
      DrawIncomingLetters(0.1f, 110, t > 150 ? ((200 - t) * 5 > 0 ? (200 - t) * 5 : 0) : 255);
      a.timer += 1;
      if (a.timer > 200) a.active = 0;
      break;
    }
    default: a.timer += 1; break;
  }
}

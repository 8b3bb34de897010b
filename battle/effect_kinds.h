// Names of the Effect kinds; the hundreds below 900 say whose a kind is, as
// for bullets, and those below 100 or from 900 on belong to no one fighter.
// The numbers are what the records hold, so they never change.
#pragma once

#include "core/types.h"

enum EffectKind : i32 {
  // Shared
  kEffectSharedFlicker = 10,
  kEffectSharedSmoke = 11,      // a cluster of five
  kEffectSharedSmokePuff = 12,  // appends one 11
  kEffectSharedExplosion = 21,  // a cluster of five
  kEffectSharedTrailPuff = 22,
  kEffectSharedImpact = 31,
  kEffectSharedImpactAlt = 32,
  // Mirela; Eku and Quin reuse her shot trails
  kEffectMirelaShotTrail = 101,
  kEffectMirelaDashShotTrail = 102,
  kEffectMirelaSpecialDashFlash = 110,
  kEffectMirelaHitSlash = 111,  // the cut mark of many strikes' hits
  kEffectMirelaSwirl = 120,
  kEffectMirelaSwirlMirrored = 121,
  kEffectMirelaSpecialWave = 130,
  kEffectMirelaHyperMuzzle = 140,
  // Tova
  kEffectTovaHalo = 200,
  kEffectTovaRingBloom = 201,
  kEffectTovaBallBloom = 202,
  // Eku
  kEffectEkuBlast = 310,     // lays blast hit areas while young
  kEffectEkuBigBlast = 311,  // streaks and pulls both players
  kEffectEkuSmallBlast = 315,
  kEffectEkuShotTrail = 320,
  kEffectEkuShotTrailLarge = 321,
  // Rosali
  kEffectRosaliStreak = 401,
  kEffectRosaliShotTrail = 410,
  kEffectRosaliGlow = 420,
  kEffectRosaliBurst = 421,
  // Pim
  kEffectPimStreak = 501,
  kEffectPimSwingFlash = 502,
  kEffectPimHitSlash = 503,
  kEffectPimTrail = 510,
  kEffectPimTrailLarge = 511,
  kEffectPimFireball = 520,
  kEffectPimFlame = 521,
  kEffectPimFlameJet = 522,  // lays a flame hit area at age 4
  kEffectPimFireGlow = 530,
  // Vessa; Mirela and Nyla use her flare too
  kEffectVessaHomingShotTrail = 610,
  kEffectVessaOrbTrail = 611,
  kEffectVessaFlare = 620,  // a random age every frame
  kEffectVessaWave = 630,
  kEffectVessaHitSlash = 631,
  kEffectVessaShockwave = 635,  // lays a shockwave hit area at age 5
  kEffectVessaShockwaveStrong = 636,
  // Nyla
  kEffectNylaShotTrail = 701,
  kEffectNylaWaitingShotTrail = 702,
  kEffectNylaHitSlash = 711,
  kEffectNylaHitSlashAlt = 712,
  kEffectNylaBurst = 720,
  kEffectNylaPulse = 730,
  kEffectNylaEmitter = 740,  // appends a 741 every third frame
  kEffectNylaEmitterPuff = 741,
  kEffectNylaWave = 750,
  kEffectNylaGlow = 760,
  // Quin
  kEffectQuinStreak = 810,
  kEffectQuinPuff = 890,
  // Shared
  kEffectSharedGraze = 900,
  kEffectSharedAura = 1000,
  // 1001 and above are graze segments; 1001..1008 share one rule.
  kEffectSharedDashTrail = 1001,
  kEffectSharedDashTrail2 = 1002,
  kEffectSharedDashTrail3 = 1003,
  kEffectSharedDashTrail4 = 1004,
  kEffectSharedDashTrail5 = 1005,
  kEffectSharedDashTrail6 = 1006,
  kEffectSharedDashTrail7 = 1007,
  kEffectSharedDashTrail8 = 1008,
  kEffectSharedStreak = 1100,
  kEffectSharedStreakFast = 1101,
  kEffectSharedBurst = 1200,
  kEffectSharedDefeatGlow = 1300,
  kEffectSharedDefeatBlast = 1301,
};

// The older names, kept for the code that still uses them.
enum : i32 {
  EFFECT_GRAZE = kEffectSharedGraze,
  EFFECT_AURA = kEffectSharedAura,
  EFFECT_DASH_TRAIL = kEffectSharedDashTrail,
  EFFECT_STREAK = kEffectSharedStreak,
  EFFECT_STREAK_FAST = kEffectSharedStreakFast,
  EFFECT_BURST = kEffectSharedBurst,
  EFFECT_DEFEAT_GLOW = kEffectSharedDefeatGlow,
  EFFECT_DEFEAT_BLAST = kEffectSharedDefeatBlast,
};

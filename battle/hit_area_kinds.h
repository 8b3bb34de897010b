// Names of the HitArea kinds; the hundreds say whose a kind is, as for
// bullets, and those below 100 belong to no one fighter. The numbers are what
// the records hold, so they never change.
#pragma once

#include "core/types.h"

enum HitAreaKind : i32 {
  // Shared
  kHitAreaSharedLaserStrip = 10,  // laid along Mirela's lasers and beams
  kHitAreaSharedRoundBlast = 11,
  // Mirela
  kHitAreaMirelaStrike = 101,
  kHitAreaMirelaStrikeFinisher = 102,
  kHitAreaMirelaSpecialDash = 110,
  kHitAreaMirelaRush = 120,
  kHitAreaMirelaRushLast = 121,  // stored as 120
  kHitAreaMirelaRushFollowUp = 122,
  kHitAreaMirelaSpecialWave = 130,
  // Tova
  kHitAreaTovaSpinningBall = 201,  // its hits fill the attacker's gauge less
  kHitAreaTovaBallPicture = 202,
  kHitAreaTovaNova = 203,
  kHitAreaTovaRotorFront = 210,
  kHitAreaTovaRotorFrontPicture = 211,  // the rotor's frames between hits: no shape
  kHitAreaTovaRotorSide = 212,
  kHitAreaTovaRotorSidePicture = 213,
  kHitAreaTovaBurst = 220,
  kHitAreaTovaBurstRecoil = 221,  // throws its owner back too
  kHitAreaTovaSilentBurst = 225,
  // Eku
  kHitAreaEkuStorm = 301,
  kHitAreaEkuStormAlt = 302,
  kHitAreaEkuBlast = 310,
  kHitAreaEkuPull = 311,
  kHitAreaEkuRocketExhaust = 312,
  kHitAreaEkuRocketExhaustAlt = 313,
  kHitAreaEkuBeamWide = 320,
  kHitAreaEkuBeamNarrow = 321,
  // Rosali
  kHitAreaRosaliLongRay = 401,
  kHitAreaRosaliStrike = 402,
  kHitAreaRosaliRay = 420,
  kHitAreaRosaliSweep = 430,
  // Pim
  kHitAreaPimPunch = 501,       // burns in her power mode
  kHitAreaPimPunchLight = 502,  // stored as 501
  kHitAreaPimPunchHeavy = 503,
  kHitAreaPimSwing = 510,
  kHitAreaPimSwingHeavy = 511,
  kHitAreaPimSwingPowered = 513,       // stored as 510
  kHitAreaPimSwingHeavyPowered = 514,  // stored as 511
  kHitAreaPimTackle = 520,
  kHitAreaPimTackleFinisher = 521,
  kHitAreaPimFlame = 530,
  kHitAreaPimHeat = 540,  // raises the victim's heat, no knock-back
  // Vessa
  kHitAreaVessaStrike = 630,
  kHitAreaVessaShockwave = 635,
  kHitAreaVessaAbsorberPulse = 640,
  kHitAreaVessaBeam = 650,
  // Nyla
  kHitAreaNylaStrike = 710,
  kHitAreaNylaChainBeam = 711,
  kHitAreaNylaShortLaser = 715,
  kHitAreaNylaSwing = 720,
  kHitAreaNylaSpin = 730,
  kHitAreaNylaBeamWide = 740,
  kHitAreaNylaBeamNarrow = 741,
  // Quin
  kHitAreaQuinStrike = 801,
  kHitAreaQuinStrikeFinisher = 802,
  kHitAreaQuinBarrageBeam = 820,
  kHitAreaQuinGreatRing = 830,
  kHitAreaQuinGreatRingAlt = 831,
};

// Names of the HeavyBullet kinds; the hundreds say whose a kind is, as for
// bullets. The numbers are what the records hold, so they never change.
#pragma once

#include "core/types.h"

enum HeavyBulletKind : i32 {
  // Mirela
  kHeavyBulletMirelaHomingOrb = 101,
  kHeavyBulletMirelaWobbler = 110,  // her barrage
  kHeavyBulletMirelaPellet = 120,   // does not knock back
  // Tova
  kHeavyBulletTovaFallingStar = 210,  // its speed is drawn at random
  kHeavyBulletTovaRotor = 221,
  kHeavyBulletTovaRotorReversed = 222,
  kHeavyBulletTovaBoomerang = 225,
  kHeavyBulletTovaWideRotor = 231,
  kHeavyBulletTovaWideRotorReversed = 232,
  // Eku
  kHeavyBulletEkuStormField = 301,
  kHeavyBulletEkuBomb = 310,
  kHeavyBulletEkuSmallBomb = 315,
  kHeavyBulletEkuRocket = 320,
  // Rosali
  kHeavyBulletRosaliSpinningOrb = 410,
  kHeavyBulletRosaliCurvingOrb = 420,
  // Pim
  kHeavyBulletPimBouncer = 510,
  // Vessa
  kHeavyBulletVessaFloatingOrb = 610,
  kHeavyBulletVessaAbsorber = 615,     // turns her 612 orbs toward the opponent
  kHeavyBulletVessaOrbitMirror = 620,  // mirrors send bullets back as 611
  kHeavyBulletVessaMirror = 621,
  kHeavyBulletVessaChargeOrbSmall = 630,
  kHeavyBulletVessaChargeOrbMedium = 631,
  kHeavyBulletVessaChargeOrbLarge = 632,
  // Nyla
  kHeavyBulletNylaWaitingShot = 702,
  kHeavyBulletNylaWaitingShotSpread = 703,
  kHeavyBulletNylaLaserHead = 710,
  kHeavyBulletNylaLaserPieceFirst = 711,
  kHeavyBulletNylaLaserPiece = 712,
  kHeavyBulletNylaLaserRemnant = 713,
  kHeavyBulletNylaLongLaserHead = 715,
  kHeavyBulletNylaLongLaserRemnant = 716,
  kHeavyBulletNylaShortLaserHead = 717,
  kHeavyBulletNylaShortLaserRemnant = 718,
  kHeavyBulletNylaSlash = 720,
  kHeavyBulletNylaSlashFollowThrough = 721,
  kHeavyBulletNylaOrbitBlade = 730,
  kHeavyBulletNylaCurvingLance = 741,
  kHeavyBulletNylaDriftShot = 770,
  // Quin
  kHeavyBulletQuinOrb = 801,
  kHeavyBulletQuinGreatOrb = 802,
};

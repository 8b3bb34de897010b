// Names of the Bullet kinds. The hundreds say whose a kind is (1 Mirela,
// 2 Tova, 3 Eku, 4 Rosali, 5 Pim, 6 Vessa, 7 Nyla, 8 Quin); the numbers are
// what the records, hashes and replays hold, so they never change.
#pragma once

#include "core/types.h"

enum BulletKind : i32 {
  // Mirela
  kBulletMirelaShot = 101,
  kBulletMirelaDashShot = 102,
  kBulletMirelaChargeShot = 103,
  kBulletMirelaChargeBurst = 104,  // left where a charge shot struck
  kBulletMirelaLaser = 110,        // appended by hand and run by Mirela, not by the update
  kBulletMirelaHyperBeam = 114,
  kBulletMirelaHyperSideBeam = 115,  // swings onto the aim
  kBulletMirelaSpecialWave = 120,
  kBulletMirelaFarStrikeWave = 121,
  // Tova
  kBulletTovaRing = 210,
  kBulletTovaRingReversed = 211,
  kBulletTovaHoverOrb = 220,  // circles its owner, then hunts
  kBulletTovaHoverOrbAlt = 221,
  kBulletTovaSpinningBall = 230,
  // Eku
  kBulletEkuShot = 301,
  kBulletEkuHugeShot = 302,
  kBulletEkuBlastTrail = 310,  // scatters blasts along its path
  // Rosali
  kBulletRosaliShot = 401,
  kBulletRosaliFastShot = 402,
  kBulletRosaliStallingShot = 403,
  kBulletRosaliLongRay = 411,
  kBulletRosaliRay = 420,
  kBulletRosaliRayLight = 421,
  kBulletRosaliRayHeavy = 422,
  // Pim
  kBulletPimShot = 510,
  kBulletPimSlowingShot = 512,
  kBulletPimFireField = 520,
  // Vessa
  kBulletVessaDart = 610,        // backs up, then shoots forward
  kBulletVessaHomingShot = 611,  // also what her mirrors send back
  kBulletVessaOrb = 612,
  kBulletVessaOrbReflected = 613,  // a 612 turned by her reflector field
  kBulletVessaBeam = 650,
  // Nyla
  kBulletNylaShot = 701,
  kBulletNylaWaitingShot = 702,
  kBulletNylaWaitingShotSpread = 703,
  kBulletNylaChainLink = 710,  // laid behind her laser heads
  kBulletNylaSlash = 720,
  kBulletNylaSlashFollowThrough = 721,
  kBulletNylaOrbitBlade = 730,
  kBulletNylaLance = 740,
  kBulletNylaCurvingLance = 741,
  kBulletNylaFlare = 750,
  kBulletNylaSpiralClockwise = 760,  // the four widen around their owner
  kBulletNylaSpiralAnticlockwise = 761,
  kBulletNylaSpiralClockwiseAlt = 762,
  kBulletNylaSpiralAnticlockwiseAlt = 763,
  kBulletNylaDriftShot = 770,
  // Quin
  kBulletQuinShot = 801,
  kBulletQuinJab = 802,
  kBulletQuinChargeShot = 803,
  kBulletQuinChargeBurst = 804,
  kBulletQuinBarrageBeam = 820,
  kBulletQuinHugeShot = 830,
};

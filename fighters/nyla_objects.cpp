// Nyla's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/nyla.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Gives each object kind its life after the spawn: how it moves and strikes, what a hit shows, and
// how it is drawn. Bullets, heavy bullets, hit areas and effects each have functions that switch
// on the kind and a kRows table that binds kinds to them, and kNylaObjects gathers the four
// tables. Age is the common clock of the bullets: Behave changes hit shapes and removes objects on
// set ages, and Draw grows and fades the pictures by the same count. Laser heads join the groups,
// since they leave heavy pieces, chain link bullets and hit areas behind them.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletNylaShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectNylaShotTrail);
      return false;
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
      if (age >= 20) EffectAt(i, kEffectNylaWaitingShotTrail);
      // The angle given at the spawn holds until age 20. Here it is taken afresh from where the
      // opponent now stands, and the shot gets its flying speed.
      if (age == 20) {
        Bullet& bb = B(i);
        f32 a = DirectionToPlayer(OpponentOf(bb.owner), bb.pos[0], bb.pos[1]);
        // Up to 0.2 radians, about 11 degrees, to either side, so a group of these does not
        // converge on one point.
        if (bb.kind == kBulletNylaWaitingShotSpread) a = a + RandomFloat(-0.2f, 0.2f);
        bb.angle = a;
        bb.shapeAngle = a;
        bb.speed = 15.0f;
      }
      return false;
    case kBulletNylaChainLink:
      // LaserPieces gives a link a starting age of 80, 60 or 40, so this one limit yields three
      // lifetimes: a link started at 80 goes at 101, and one started at 40 lasts 40 frames longer.
      if (age > 100) {
        const Bullet bb = B(i);
        SpawnSparks(OwnerSparkColour(bb.owner, 1) + 10, 3, bb.angle, bb.pos);
        return Erase(i);
      }
      return false;
    case kBulletNylaSlash:
      // Not a change of speed for this kind: Draw multiplies it by 10 for the slash's height, so a
      // new value each frame makes the height flicker between 10 and 40.
      b.speedDelta = RandomFloat(1.0f, 4.0f);
      if (b.speed < 16.0f) b.speed = b.speed + 0.8f;
      // The slash stops striking ten frames before it is removed, and Draw uses those frames to
      // close the picture.
      if (age == 40) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 50) return Erase(i);
      return false;
    case kBulletNylaSlashFollowThrough:
      if (b.speed < 16.0f) b.speed = b.speed + 0.5f;
      // The same ending as the plain slash, ten frames earlier: no hit shape from 30, gone at 40.
      if (age == 30) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 40) return Erase(i);
      return false;
    case kBulletNylaOrbitBlade: {
      // The shape is present on every fifth frame from age 10 and cleared on the others, so the
      // blade strikes in pulses instead of on every frame.
      if (age >= 10 && age % 5 == 0) {
        b.hitShape[0] = 100.0f;
        b.hitShape[1] = 40.0f;
        if (age == 80) b.knockSpeed = 16.0f;
      } else {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      // The turn begins after the ten frames in which Draw opens the blade. From 11 to 100 it adds
      // 90 * 0.1 = 9 radians, a little under one and a half turns.
      if (age >= 11) {
        b.angle = b.angle + 0.1f;
        WrapAngleAbove(&b.angle);
      }
      // The place is worked out anew from the owner each frame, so the blade circles her at 100
      // units even while she walks.
      const PlayerRecord& o = PlayerOf(b.owner);
      b.pos[0] = o.x + CosTimes(b.angle, 100.0f);
      b.pos[1] = o.y + SinTimes(b.angle, 100.0f);
      if (age == 100) return Erase(i);
      return false;
    }
    case kBulletNylaLance:
      if (b.speed < 12.0f) b.speed = b.speed + 0.1f;
      // Adds to the line above, so the gain doubles once the speed is past 1: 0.5 becomes 0.6, but
      // 2.0 becomes 2.2.
      if (b.speed > 1.0f && b.speed < 12.0f) b.speed = b.speed + 0.1f;
      if (age == 30) {
        b.hitShape[0] = 20.0f;
        b.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 190) return Erase(i);
      return false;
    case kBulletNylaCurvingLance: {
      if (b.speed < 14.0f) b.speed = b.speed + 0.2f;
      // The lance bends only while it is slow and flies straight from speed 10 on. One that
      // started at 0 would turn for about 49 frames, some 2.45 radians or 140 degrees.
      if (b.speed < 10.0f) {
        b.angle = b.angle + 0.05f;
        WrapAngleAbove(&b.angle);
        // Draw turns this kind by shapeAngle, so it has to follow the heading while the lance
        // bends.
        b.shapeAngle = b.angle;
      }
      EffectAt(i, kEffectNylaWaitingShotTrail);
      Bullet& bb = B(i);
      if (age == 30) {
        bb.hitShape[0] = 20.0f;
        bb.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        bb.hitShape[0] = 0.0f;
        bb.hitShape[1] = 0.0f;
      }
      if (age == 190) return Erase(i);
      return false;
    }
    case kBulletNylaFlare: {
      if (age % 4 == 0) {
        // A copy of the bullet supplies the effect's angle, place and owner, and the list is read
        // again afterwards for the update.
        const Bullet bb = B(i);
        SpawnEffect(kEffectVessaFlare, bb.angle, bb.pos, bb.owner);
      }
      Bullet& bb = B(i);
      // Here speedDelta is the flare's reach: Draw uses 120 times this value both as the offset
      // along the angle and as the width. From 0 it takes about five frames to open.
      if (bb.speedDelta < 1.0f) bb.speedDelta = bb.speedDelta + 0.2f;
      if (age == 100) return Erase(i);
      return false;
    }
    case kBulletNylaSpiralClockwise:
    case kBulletNylaSpiralAnticlockwise:
    case kBulletNylaSpiralClockwiseAlt:
    case kBulletNylaSpiralAnticlockwiseAlt: {
      // For the spirals speedDelta is the turn per frame, so its sign sets the sense of rotation.
      b.angle = b.angle + b.speedDelta;
      const PlayerRecord& o = PlayerOf(b.owner);
      const f32 fa = static_cast<f32>(age);
      // The radius grows by 0.125 * 75 = 9.375 units with each frame of age and is measured from
      // the owner's present position. At age 25, the last before removal, it is about 234.
      b.pos[0] = o.x + CosTimes(b.angle, fa) * 0.125f * 75.0f;
      b.pos[1] = o.y + SinTimes(b.angle, fa) * 0.125f * 75.0f;
      if (age > 25) return Erase(i);
      return false;
    }
    case kBulletNylaDriftShot:
      // Brakes by 0.5 a frame until the speed is 2 or less, then drifts on until age 100.
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 10) b.hitShape[2] = 10.0f;
      if (age == 100) return Erase(i);
      return false;
    default: return false;
  }
}

// The shots, the slash and the lance show their impact at the bullet's own position, while the
// follow-through, the orbit blade and the drift shot show it at the point of contact. Kinds
// without a case show nothing.
void Hit(const Bullet& b, const f32 hitPos[2]) {
  const f32 target[2] = {hitPos[0], hitPos[1]};
  // Most cases here take the secondary colour and the orbit blade takes the primary. The heavy
  // bullets do the reverse, so the two sets of a mixed volley spark differently.
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const i32 secondary = OwnerSparkColour(b.owner, 1) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletNylaShot:
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
    case kBulletNylaCurvingLance:
      Impact(kEffectSharedImpactAlt, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletNylaSlash: Impact(kEffectSharedImpactAlt, a, b.pos, secondary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletNylaSlashFollowThrough: {
      Impact(kEffectNylaHitSlashAlt, a + kHalfPi, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      // A second slash carries on from the place of the hit. Without a hit shape it cannot strike
      // again, and with the same age its picture continues from the same frame and ends at 40.
      const i32 n = SpawnBullet(kBulletNylaSlashFollowThrough, a, b.pos, b.owner);
      if (n >= 0) {
        Bullet& c = gBullets[static_cast<size_t>(n)];
        c.hitShape[0] = 0.0f;
        c.hitShape[1] = 0.0f;
        c.age = b.age;
      }
      break;
    }
    case kBulletNylaOrbitBlade:
      Impact(kEffectSharedImpact, a, target, primary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    case kBulletNylaLance: Impact(kEffectSharedImpact, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletNylaDriftShot:
      Impact(kEffectSharedImpactAlt, a, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const i32 t = bu.age;
  const f32 s = bu.speedDelta;
  f32 cx = bu.pos[0], cy = bu.pos[1];
  if (bu.kind == kBulletNylaFlare) {
    f32 v[2] = {120.0f * s, 0.0f};
    RotateVector(v, bu.angle);
    cx = cx + v[0];
    cy = cy + v[1];
  }
  // The spirals are tested as a range, so their four kind numbers have to stay next to each other.
  // The choice of source picture further down also relies on the two plain kinds coming before the
  // two Alt kinds.
  const bool byAngle = bu.kind == kBulletNylaChainLink || bu.kind == kBulletNylaOrbitBlade ||
                       (bu.kind >= kBulletNylaSpiralClockwise && bu.kind <= kBulletNylaSpiralAnticlockwiseAlt);
  const BulletCells c(bu, cx, cy, byAngle);
  switch (bu.kind) {
    case kBulletNylaShot: c.One(R(0, 24, 63, 47), 60, 40); break;
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
      // Starts narrow and tall and settles into the flying shape: t 0 gives 0 by 130, t 10 gives
      // 40 by 80, and t 20 gives 80 by 30, the fixed size used afterwards.
      if (t <= 20)
        c.One(R(0, 310, 219, 369), F(4 * t), F(130 - 5 * t));
      else
        c.One(R(0, 310, 219, 369), 80, 30);
      break;
    case kBulletNylaCurvingLance: c.One(R(0, 310, 219, 369), 80, 30); break;
    case kBulletNylaChainLink: c.One(R(50, 100, 99, 149), 25, 20, 255, nullptr, LUNA_BLEND_ALPHA); break;
    case kBulletNylaSlash:
      if (t <= 40) {
        // The width shrinks from 185 and reaches its floor of 110 at t 15, while the height
        // follows the random speedDelta.
        const i32 a = 185 - 5 * t;
        c.One(R(0, 430, 219, 489), F(a < 110 ? 110 : a), 10.0f * s);
      } else {
        // Closes over the last frames: the height is 27 at t 41 and 0 at t 50, when Behave removes
        // the slash.
        c.One(R(0, 430, 219, 489), 110, F(3 * (50 - t)));
      }
      break;
    case kBulletNylaSlashFollowThrough:
      if (t <= 30) {
        // Three times as quick as the plain slash: 185 - 15 * 5 reaches the floor of 110 at t 5.
        const i32 a = 185 - 15 * t;
        c.One(R(0, 430, 219, 489), F(a < 110 ? 110 : a), 30);
      } else {
        c.One(R(0, 430, 219, 489), 110, F(3 * (40 - t)));
      }
      break;
    case kBulletNylaOrbitBlade: {
      // Opens to 80 in ten frames, holds until 80, then closes by 4 a frame: 76 at t 81 and 0 at t
      // 100.
      const f32 b = t <= 10 ? F(8 * t) : (t <= 80 ? 80.0f : F(4 * (100 - t)));
      c.One(R(200, 100, 499, 199), 200, b);
      break;
    }
    case kBulletNylaLance:
      if (t <= 20)
        c.One(R(0, 50, 59, 74), F(120 - 4 * t), F(t));
      else if (t <= 170)
        c.One(R(0, 50, 59, 74), 40, 20);
      else
        c.One(R(0, 50, 59, 74), F(4 * (t - 60)), F(90 - t));
      break;
    case kBulletNylaFlare: c.One(R(250, 0, 499, 99), 120.0f * s, 50); break;
    case kBulletNylaSpiralClockwise:
    case kBulletNylaSpiralAnticlockwise:
    case kBulletNylaSpiralClockwiseAlt:
    case kBulletNylaSpiralAnticlockwiseAlt: {
      const LunaRect src = bu.kind <= kBulletNylaSpiralAnticlockwise ? R(200, 0, 499, 99) : R(200, 100, 499, 199);
      // The width is twice the radius Behave uses, 18.75 against 9.375 per frame, so the picture
      // lengthens in step with its distance from the owner: 300 at t 16.
      const f32 a = F(TruncToInt(18.75f * F(t)));
      const f32 b = F(TruncToInt(10.0f * F(t) / 3.0f));
      // Opaque until t 15, then fading: 9 * 25.5 is cut to 229 at t 16, and t 25 gives 0.
      c.One(src, a, b, t >= 16 ? TruncToInt(F(25 - t) * 25.5f) : 255);
      break;
    }
    case kBulletNylaDriftShot:
      // The alpha falls first, from 6 * 39 = 234 at t 61, and the height only from t 91, where it
      // is 18. Both reach 0 at 100.
      c.One(R(0, 75, 59, 99), 40, t >= 91 ? F(2 * (100 - t)) : 20.0f, t >= 61 ? 6 * (100 - t) : 255);
      break;
    default: break;
  }
}

// The chain link, the flare and the four spirals have no impact entry, in line with Hit, which has
// no case for them. A new kind needs a row here as well as its cases in the functions.
const BulletKindRow kRows[] = {
    {.kind = kBulletNylaShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaWaitingShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaWaitingShotSpread, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaChainLink, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaSlash, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaSlashFollowThrough, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaOrbitBlade, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaLance, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaCurvingLance, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletNylaFlare, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaSpiralClockwise, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaSpiralAnticlockwise, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaSpiralClockwiseAlt, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaSpiralAnticlockwiseAlt, .behave = Behave, .draw = Draw},
    {.kind = kBulletNylaDriftShot, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

f32 Back(const HeavyBullet& h) {
  f32 a = h.angle + kPi;
  WrapAngleF(&a);
  return a;
}

// Beam length from the HeavyBullet's own age and speed.
f32 BeamLength(const HeavyBullet& h) {
  // Half the way flown at a steady speed, cut to a whole number, plus 15: age 9 at speed 20 gives
  // 90 + 15 = 105.
  return static_cast<f32>(static_cast<i32>(static_cast<f32>(h.age) * h.speed * 0.5f) + 15);
}

bool PlayersClose() {
  const f32 dx = gPlayers[0].x - gPlayers[1].x;
  const f32 dy = gPlayers[0].y - gPlayers[1].y;
  // Compares squares, so no root is needed: true only when the players are less than 100 units
  // apart.
  return dx * dx + dy * dy < 10000.0f;
}

void Midpoint(const HeavyBullet& h, f32 out[2]) {
  // Uses the owner's present position, not the place of firing, so the middle of the beam shifts
  // if she moves.
  const PlayerRecord& o = PlayerOf(h.owner);
  out[0] = (o.x + h.pos[0]) * 0.5f;
  out[1] = (o.y + h.pos[1]) * 0.5f;
}

// A laser head's beam pieces behind it: a drawn piece and a chain link Bullet.
void LaserPieces(size_t i, i32 pieceAge) {
  // A copy, since the spawn below adds to the same list of heavy bullets. The caller runs this
  // before Move, so the pieces are laid at the head's place before this frame's step.
  const HeavyBullet h = H(i);
  // Nothing is laid at age 0. The piece of age 1 is a kind of its own because it has a different
  // picture.
  if (h.age == 0) return;
  const f32 p[2] = {h.pos[0] - CosTimes(h.angle, 10.0f), h.pos[1] - SinTimes(h.angle, 10.0f)};
  const i32 piece = h.age == 1 ? kHeavyBulletNylaLaserPieceFirst : kHeavyBulletNylaLaserPiece;
  const i32 n = SpawnHeavyBullet(piece, h.angle, p, h.owner);
  const i32 m = SpawnBullet(kBulletNylaChainLink, h.angle, h.pos, h.owner);
  // Pieces start partly aged and leave once their age passes 100, so a higher pieceAge means a
  // shorter stay. The head passes the same figure to its remnant, which keeps the whole beam on
  // one scale of ages.
  if (HeavyBullet* piece = HeavyFromIndex(n)) piece->age = pieceAge;
  if (m >= 0) gBullets[static_cast<size_t>(m)].age = pieceAge;
}

// The head becomes its remnant where it stopped (the caller drops the head).
void LaserRemnant(size_t i, i32 kind, i32 remnantAge) {
  const HeavyBullet h = H(i);
  const i32 n = SpawnHeavyBullet(kind, h.angle, h.pos, h.owner);
  if (HeavyBullet* r = HeavyFromIndex(n)) {
    r->age = remnantAge;
    // The remnant stores a length in its speed field. A head of age 11 at speed 20 leaves 11 * 20
    // * 0.5 + 15 = 125. The remnant cases never call Move, so the value does not carry them away.
    r->speed = static_cast<f32>(h.age) * h.speed * 0.5f + 15.0f;
  }
}

// The long remnant and the tail of the plain one: the long beam hit area.
void LongBeam(size_t i) {
  const HeavyBullet h = H(i);
  if (h.age % 30 == 0 && h.age < 90) {
    const f32 back = Back(h);
    const f32 p[2] = {h.pos[0] + CosTimes(back, 100.0f), h.pos[1] + SinTimes(back, 100.0f)};
    if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, back, p, h.owner))) {
      a->hitShape[0] = BeamLength(h);
      a->hitShape[1] = 10.0f;
      a->knockSpeed = 0.0f;
      a->damage = 30;
    }
  }
}

bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread:
      if (age >= 20) EffectAt(i, kEffectNylaShotTrail);
      if (age == 20) {
        HeavyBullet& c = H(i);
        f32 a = TowardOpponent(c);
        if (c.kind == kHeavyBulletNylaWaitingShotSpread) a = a + RandomFloat(-0.2f, 0.2f);
        c.angle = a;
        c.shapeAngle = a;
        c.speed = 15.0f;
      }
      // A heavy bullet is moved by its own case, so a new kind that should travel must call this.
      // Coming after the new aim, it makes the shot leave along the new heading in the same frame.
      Move(i);
      return false;
    case kHeavyBulletNylaLaserHead: {
      LaserPieces(i, 80);
      if (age % 3 == 0) PlaySoundEffect(SE_CHAIN);
      Move(i);
      // Comes after Move, so the area is fitted to the head's new place. It lies at the midpoint
      // between owner and head and points back towards the tail.
      if (age % 3 == 0) {
        const HeavyBullet c = H(i);
        f32 mid[2];
        Midpoint(c, mid);
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, Back(c), mid, c.owner))) {
          a->hitShape[0] = BeamLength(c);
          a->hitShape[1] = 10.0f;
          // At close range the beam's hits lose their knock speed.
          if (PlayersClose()) a->knockSpeed = 0.0f;
        }
      }
      // Ends at age 11, or sooner at the edge of the arena. The remnant has to be spawned before
      // the return, while the head can still be read.
      if (IsOutsideArena(H(i).pos) || age > 10) {
        LaserRemnant(i, kHeavyBulletNylaLaserRemnant, 80);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaLaserPieceFirst:
    case kHeavyBulletNylaLaserPiece:
    case kHeavyBulletNylaShortLaserRemnant:
      // These kinds only stand still and wait: started at 80 or 40, they go at 101.
      if (age > 100) return true;
      return false;
    case kHeavyBulletNylaLaserRemnant: {
      // The plain remnant starts at 80, so its striking frames are 81, 84 and 87, after which it
      // is only a picture until 101.
      if (age % 3 == 0 && age < 90) {
        const HeavyBullet c = H(i);
        f32 mid[2];
        Midpoint(c, mid);
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, Back(c), mid, c.owner))) {
          // Reads back the length that LaserRemnant put into speed. BeamLength would be wrong for
          // it, as that multiplies speed by age.
          a->hitShape[0] = static_cast<f32>(static_cast<i32>(c.speed));
          a->hitShape[1] = 10.0f;
          if (PlayersClose()) a->knockSpeed = 0.0f;
        }
      }
      if (age > 100) return true;
      LongBeam(i);
      return false;
    }
    case kHeavyBulletNylaLongLaserHead: {
      LaserPieces(i, 60);
      if (age % 3 == 0) PlaySoundEffect(SE_CHAIN);
      Move(i);
      if (age % 15 == 0) {
        const HeavyBullet c = H(i);
        const f32 back = Back(c);
        f32 q[2] = {static_cast<f32>(age) * c.speed * 0.25f, 0.0f};
        RotateVector(q, back);
        const f32 p[2] = {c.pos[0] + q[0], c.pos[1] + q[1]};
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, back, p, c.owner))) {
          a->hitShape[0] = BeamLength(c);
          a->hitShape[1] = 10.0f;
          a->knockSpeed = 0.0f;
          a->damage = 30;
        }
      }
      // Ends by age alone, with no test for the arena's edge as the plain laser head has.
      if (age > 10) {
        LaserRemnant(i, kHeavyBulletNylaLongLaserRemnant, 60);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaLongLaserRemnant:
      LongBeam(i);
      if (age > 100) return true;
      return false;
    case kHeavyBulletNylaShortLaserHead: {
      LaserPieces(i, 40);
      // The short laser strikes with an area at the head itself on every third frame. It is
      // spawned before Move, so it sits where the head was at the start of the frame.
      if (age % 3 == 0) {
        PlaySoundEffect(SE_CHAIN);
        const HeavyBullet c = H(i);
        SpawnHitArea(kHitAreaNylaShortLaser, c.angle, c.pos, c.owner);
      }
      Move(i);
      if (age > 10) {
        // The lowest starting age of the three lasers, so this beam stays in view the longest:
        // from 40 it has some 60 frames left.
        LaserRemnant(i, kHeavyBulletNylaShortLaserRemnant, 40);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaSlash:
      // Feeds the height in Draw once the slash is faster than 5, as for the light slash.
      h.speedDelta = RandomFloat(1.0f, 4.0f);
      if (h.speed < 16.0f) h.speed = h.speed + 0.8f;
      Move(i);
      if (age == 40) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 50) return true;
      return false;
    case kHeavyBulletNylaSlashFollowThrough:
      if (h.speed < 16.0f) h.speed = h.speed + 0.5f;
      Move(i);
      if (age == 30) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 40) return true;
      return false;
    case kHeavyBulletNylaOrbitBlade: {
      // Fifteen pulses, from 10 to 80 in steps of 5. The one at 80 is the last and the only one
      // with the raised knock speed.
      if (age % 5 == 0 && age >= 10 && age <= 80) {
        h.hitShape[0] = 100.0f;
        h.hitShape[1] = 40.0f;
        if (age == 80) h.knockSpeed = 16.0f;
      } else {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age > 10) {
        // Turns against the light blade, so the two sets from TriShot cross each other as they
        // circle her.
        h.angle = h.angle - 0.1f;
        WrapAngleBelow(&h.angle);
      }
      const PlayerRecord& o = PlayerOf(h.owner);
      h.pos[0] = o.x + CosTimes(h.angle, 100.0f);
      h.pos[1] = o.y + SinTimes(h.angle, 100.0f);
      if (age == 100) return true;
      return false;
    }
    case kHeavyBulletNylaCurvingLance: {
      if (h.speed < 14.0f) h.speed = h.speed + 0.2f;
      if (h.speed < 10.0f) {
        // Mirrors the light lance by turning the other way. Ring sends the two kinds off in
        // opposite senses, so each bends in towards the middle of the ring.
        h.angle = h.angle - 0.05f;
        WrapAngleBelow(&h.angle);
        h.shapeAngle = h.angle;
      }
      EffectAt(i, kEffectNylaShotTrail);
      Move(i);
      HeavyBullet& c = H(i);
      if (age == 30) {
        c.hitShape[0] = 20.0f;
        c.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        c.hitShape[0] = 0.0f;
        c.hitShape[1] = 0.0f;
      }
      if (age == 190) return true;
      return false;
    }
    case kHeavyBulletNylaDriftShot:
      if (h.speed > 2.0f) h.speed = h.speed - 0.5f;
      Move(i);
      if (age == 10) h.hitShape[2] = 10.0f;
      if (age == 100) return true;
      return false;
    default: return false;
  }
}

// The colours are reversed against the light bullets: primary for most kinds and secondary for the
// orbit blade, with the two shared impact effects exchanged in the same way.
void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  const f32 a = h.angle;
  const i32 primary = OwnerSparkColour(h.owner, 0);
  const i32 secondary = OwnerSparkColour(h.owner, 1);
  switch (h.kind) {
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 10, 10, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaSlash:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 15, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaSlashFollowThrough: {
      SpawnEffect(kEffectNylaHitSlash, a + kHalfPi, hit, h.owner);
      SpawnSparks(primary + 20, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      // As with the light slash, a copy without a hit shape and with the same age carries the
      // picture on.
      const i32 n = SpawnHeavyBullet(kHeavyBulletNylaSlashFollowThrough, a, h.pos, h.owner);
      if (HeavyBullet* r = HeavyFromIndex(n)) {
        r->hitShape[1] = 0.0f;
        r->hitShape[0] = 0.0f;
        r->age = h.age;
      }
      break;
    }
    case kHeavyBulletNylaOrbitBlade:
      SpawnEffect(kEffectSharedImpactAlt, a, h.pos, h.owner);
      SpawnSparks(secondary + 20, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaCurvingLance:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaDriftShot:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 10, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default: break;
  }
}

void Draw(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const HeavyCells c(hb);
  const f32 sh = hb.shapeAngle;
  const f32 an = hb.angle;
  switch (hb.kind) {
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread: {
      i32 a = c.Nk(80), b = c.Nk(30);
      // Ends where the fixed size begins: at age 19 it is 76 by 35, and from 20 on 80 by 30,
      // before scaling.
      if (age < 20) {
        a = c.Nk(F(age * 4));
        b = c.Nk(F((26 - age) * 5));
      }
      c.Put(a, b, R(0, 250, 219, 309), sh, A2);
      break;
    }
    case kHeavyBulletNylaLaserHead:
    case kHeavyBulletNylaLongLaserHead:
    case kHeavyBulletNylaShortLaserHead: c.Put(c.Nk(40), c.Nk(25), R(100, 100, 179, 149), an, A1); break;
    case kHeavyBulletNylaLaserPieceFirst: c.Put(c.Nk(25), c.Nk(20), R(60, 50, 109, 99), an, A1); break;
    case kHeavyBulletNylaLaserPiece: c.Put(c.Nk(25), c.Nk(20), R(0, 100, 49, 149), an, A1); break;
    case kHeavyBulletNylaLaserRemnant:
    case kHeavyBulletNylaLongLaserRemnant:
    case kHeavyBulletNylaShortLaserRemnant: c.Put(c.Nk(40), c.Nk(20), R(100, 100, 179, 149), an, A1); break;
    case kHeavyBulletNylaSlash: {
      // Over 15 frames the width falls from 185 to 110 while the height grows from 0 to 30.
      const i32 a = age < 15 ? c.Nk(F((15 - age) * 5 + 110)) : c.Nk(110);
      i32 b = age < 15 ? c.Nk(F(age * 2)) : c.Nk(30);
      LunaRect src = R(0, 250, 219, 309);
      // Past speed 5 the picture changes and the height flickers with speedDelta. The test for age
      // comes afterwards because in the closing frames it must replace both choices.
      if (hb.speed > 5.0f) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(c.k * hb.speedDelta * 10.0f);
      }
      if (age > 40) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(F(50 - age) * c.k * 3.0f);
      }
      c.Put(a, b, src, sh, A2);
      break;
    }
    case kHeavyBulletNylaSlashFollowThrough: {
      // The plain slash's opening in a third of the time: 185 down to 110 in width within five
      // frames.
      const i32 a = age < 5 ? c.Nk(F((5 - age) * 15 + 110)) : c.Nk(110);
      i32 b = age < 5 ? c.Nk(F(age * 6)) : c.Nk(30);
      LunaRect src = R(0, 250, 219, 309);
      if (hb.speed > 5.0f) {
        src = R(0, 370, 219, 429);
        b = 30;
      }
      if (age > 30) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(F(40 - age) * c.k * 3.0f);
      }
      c.Put(a, b, src, sh, A2);
      break;
    }
    case kHeavyBulletNylaOrbitBlade: {
      i32 b = c.Nk(80);
      // The same opening and closing as the light blade, so both sets grow and vanish together.
      if (age < 10)
        b = c.Nk(F(age * 8));
      else if (age > 80)
        b = TruncToInt(F(100 - age) * c.k * 4.0f);
      c.Put(c.Nk(200), b, R(200, 0, 499, 99), an, A2);
      break;
    }
    case kHeavyBulletNylaCurvingLance: c.Put(c.Nk(80), c.Nk(30), R(0, 250, 219, 309), sh, A2); break;
    case kHeavyBulletNylaDriftShot: {
      const i32 b = age > 90 ? (100 - age) * 2 : c.Nk(20);
      // Fades from 234 at age 61 towards 0 at 100, the age at which Behave removes the shot.
      const u32 colour = age > 60 ? Alpha((100 - age) * 6) : 0xFFFFFFFFu;
      c.Put(c.Nk(40), b, R(0, 50, 59, 74), sh, A2, colour);
      break;
    }
    default: break;
  }
}

// The laser heads, pieces and remnants have no impact entry. Their damage comes from the hit areas
// they spawn, whose own rows show the hit.
const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletNylaWaitingShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaWaitingShotSpread, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaLaserHead, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaLaserPieceFirst, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaLaserPiece, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaLaserRemnant, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaLongLaserHead, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaLongLaserRemnant, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaShortLaserHead, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaShortLaserRemnant, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletNylaSlash, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaSlashFollowThrough, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaOrbitBlade, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaCurvingLance, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletNylaDriftShot, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // Keeps only the lowest bit, so the owner passed on is 0 or 1.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaNylaStrike: SpawnSparks(c1 + 10, 8, a, pos); break;
    case kHitAreaNylaChainBeam:
    case kHitAreaNylaShortLaser:
      // Tilts the slash 36 to 144 degrees from the beam's direction, so it cuts across the beam
      // and never lies along it.
      SpawnEffect(kEffectNylaHitSlashAlt, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaNylaSwing:
      SpawnEffect(kEffectNylaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaNylaSpin:
      SpawnSparks(c1 + 20, 6, a, pos);
      // A full turn of random angle, so the slash may point any way, unlike the tilted ones above.
      SpawnEffect(kEffectNylaHitSlash, RandomFloat(-3.1415927f, 3.1415927f), pos, o);
      PlaySoundEffect(SE_HIT_S2);
      break;
    // The wide beam sparks in the first colour and the narrow one in the second. LaserFrame
    // alternates the kinds, so Beam's hits, which fall on both, can show both colours.
    case kHitAreaNylaBeamWide:
      SpawnSparks(c1 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaNylaBeamNarrow:
      SpawnSparks(c2 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default: break;
  }
}

bool Picture(const HitArea& h, f32 k, HitAreaPicture* out) {
  const f32 ks = k * h.scale;
  switch (h.kind) {
    case kHitAreaNylaBeamWide:
      out->width = k * 1200.0f;
      // Only the height follows the area's scale, so the beam opens and closes in thickness at
      // full length. Laser's 0.4 at t 45 gives 160 * 0.4 = 64 before k.
      out->height = ks * 160.0f;
      out->src = {220, 200, 469, 239};
      // A value that cannot be converted is drawn with alpha 0.
      if (!TruncInt(h.alpha * 200.0f, &out->alpha)) out->alpha = 0;
      break;
    case kHitAreaNylaBeamNarrow:
      out->width = k * 1200.0f;
      out->height = ks * 140.0f;
      out->src = {220, 240, 469, 279};
      if (!TruncInt(h.alpha * 250.0f, &out->alpha)) out->alpha = 0;
      break;
    default: return false;
  }
  return true;
}

// Only the two beam kinds are bound to Picture. The others strike without a picture of their own
// from here, and what is seen comes from the heavy bullets and effects spawned along with them.
const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaNylaStrike, .impact = Hit},
    {.kind = kHitAreaNylaChainBeam, .impact = Hit},
    {.kind = kHitAreaNylaShortLaser, .impact = Hit},
    {.kind = kHitAreaNylaSwing, .impact = Hit},
    {.kind = kHitAreaNylaSpin, .impact = Hit},
    {.kind = kHitAreaNylaBeamWide, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaNylaBeamNarrow, .impact = Hit, .picture = Picture},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectNylaWave:
      e.alpha = e.alpha - 0.05f;
      GrowToThree(e);
      MoveEffect(e, plain.move);
      break;
    case kEffectNylaEmitter:
      // The emitter has no drawing of its own; it shows itself through a puff on every third frame
      // of its age.
      if (e.age % 3 == 0) {
        // A copy: the new Effect goes into this same list.
        const Effect c = e;
        SpawnEffect(kEffectNylaEmitterPuff, c.angle, c.pos, c.owner);
      }
      break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const i32 age = e.age;
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectNylaShotTrail: c.Put(c.item, R(64, 0, 127, 23), c.Kn(60), c.Ks(30), c.W(255)); break;
    case kEffectNylaWaitingShotTrail: c.Put(c.item, R(64, 24, 127, 47), c.Kn(60), c.Ks(30), c.W(255)); break;
    case kEffectNylaHitSlash: c.Put(c.item, R(290, 280, 489, 309), c.OneMinus(300), c.Ks(80), c.W(255)); break;
    case kEffectNylaHitSlashAlt: c.Put(c.item, R(290, 310, 489, 339), c.OneMinus(300), c.Ks(80), c.W(255)); break;
    case kEffectNylaBurst: c.Put(c.item, R(220, 310, 289, 489), c.OneMinus(35), c.Ks(90), c.W(200)); break;
    case kEffectNylaPulse: {
      // Gives 0, 0, 100, 100 as the age rises, so two neighbouring cells of 100 by 100 alternate
      // every two frames.
      const i32 l = 100 * ((age / 2) % 2);
      c.Put(c.item, R(l, 150, l + 99, 249), c.Ks(80), c.Ks(80), c.W(200));
      break;
    }
    case kEffectNylaEmitterPuff: c.Put(c.item, R(220, 310, 289, 489), c.OneMinus(8), c.Ks(25), c.W(200)); break;
    case kEffectNylaWave:
      c.Put(c.item, R(200, 100, 499, 199), c.Ks(50), age <= 10 ? c.Kn(40) : c.Kn(F(2 * (20 - age))), 0xFFFFFFFFu);
      break;
    case kEffectNylaGlow: c.Put(c.item, R(290, 340, 449, 499), c.Ks(600), c.Ks(600), c.W(100)); break;
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectNylaShotTrail, .draw = Draw},
    {.kind = kEffectNylaWaitingShotTrail, .draw = Draw},
    {.kind = kEffectNylaHitSlash, .draw = Draw},
    {.kind = kEffectNylaHitSlashAlt, .draw = Draw},
    {.kind = kEffectNylaBurst, .draw = Draw},
    {.kind = kEffectNylaPulse, .draw = Draw},
    {.kind = kEffectNylaEmitter, .step = Step},
    {.kind = kEffectNylaEmitterPuff, .draw = Draw},
    {.kind = kEffectNylaWave, .step = Step, .draw = Draw},
    {.kind = kEffectNylaGlow, .draw = Draw},
};

}  // namespace effects

}  // namespace

// The roster row kNylaFighter points here. The four tables can share the name kRows because each
// sits in its own namespace.
const FighterObjects kNylaObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};

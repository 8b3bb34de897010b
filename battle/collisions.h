// The collision pass: clashes, hits on players, grazes and the knock-out.
#pragma once

#include "core/types.h"

// Shapes are half width, half height, radius; a radius is tested as a square.
bool TestHitShapes(const f32 posA[2], const f32 posB[2], const f32 shapeA[3], const f32 shapeB[3], f32 angleA,
                   f32 angleB);

// The whole pass of one unpaused battle frame.
void RunCollisions();

void CollideHitAreasWithHeavyBullets();
void CollideHeavyBullets();
void CollideBulletsWithHeavyBullets();
// The three above in that order, as the whole pass runs them.
void RunClashPasses();
// k = the victim; the attacker is the other player.
void CollideBulletsWithPlayer(i32 k);
void CollideHeavyBulletsWithPlayer(i32 k);
void CollideHitAreasWithPlayer(i32 k);
void CheckGrazes();

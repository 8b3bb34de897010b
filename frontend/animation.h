// The picture animation: a timed sequence of pictures with cross-fades,
// drifting captions and letterbox bars, ending on two columns of text over
// white. The title's extra menu and the arcade before its last stage start it.
#pragma once

#include <cstddef>
#include <vector>

#include "core/game.h"

enum AnimationSceneState : i32 {
  ANIMATION_STATE_OPENING = 5,
  ANIMATION_STATE_FIRST_PART = 10,
  ANIMATION_STATE_SECOND_PART = 20,
  ANIMATION_STATE_CLOSING_TEXT = 30,
  ANIMATION_STATE_FADING = 90,
};

enum { ANIMATION_PICTURES = 12, ANIMATION_OPENING_PICTURE = 11 };

struct AnimationScene {
  i32 nextScene;  // set by whoever starts the animation
  i32 state;
  i32 frameCount;  // frames in the current state
  u8 done;
  u8 pad0[3];
  LunaTexture* captionPicture;
  std::vector<LunaTexture*> pictures;  // "anm01".."anm11", then "anm00"
  f32 scroll;                          // drift of the pictures in the two parts
};
static_assert(offsetof(AnimationScene, frameCount) == 8);
static_assert(offsetof(AnimationScene, captionPicture) == 16);

extern AnimationScene gAnimation;

void AnimationSceneFrame();
void InitAnimationScene();
void DrawAnimationScene();
void ExitAnimationScene();

// Indexes into gAnimation.pictures of the base and the over picture at frame
// c of a part (state 10 or 20); and the over picture's alpha.
void AnimationPicturePair(i32 state, i32 c, i32* base, i32* over, i32* overAlpha);
// Alpha of a caption shown while start < c < end: rising over its first 20
// frames, falling over its last 20, 240 between.
i32 AnimationCaptionAlpha(i32 c, i32 start, i32 end);

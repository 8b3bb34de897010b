// The picture animation: an opening picture on black, two parts of drifting,
// cross-fading pictures with captions, then the closing text over white.
// Player 1's shot skips to the end.
#include "frontend/animation.h"

#include <cstdio>

#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/pad.h"
#include "core/transition.h"

AnimationScene gAnimation = {SCENE_TITLE, 0, 0, 0, {}, nullptr, {}, 0.0f};

namespace {

constexpr const char* kAnimationPack = "gf\\animation.dat";

// The step is written after StartTransition so that 0.01 holds whatever value that call leaves
// there.
void FadeOut() {
  StartTransition(TRANSITION_FADE_OUT);
  gTransition.step = 0.01f;
}

// One part of the pictures: drift, count, and after `length` frames a fade
// out, then the next state once it is over.
void StepPart(i32 length, i32 next) {
  AnimationScene& a = gAnimation;
  a.scroll += 0.2f;
  ++a.frameCount;
  if (a.frameCount == length) FadeOut();
  // The strict comparison keeps the frame that starts the fade from also ending the part.
  // frameCount runs on during the fade, so pictures and captions keep moving past length.
  if (a.frameCount > length && !gTransition.busy) {
    a.state = next;
    a.scroll = 0.0f;
    a.frameCount = 0;
  }
}

void UpdateAnimationScene() {
  AnimationScene& a = gAnimation;
  // The state test keeps a second press from restarting the closing fade. After a skip the switch
  // below runs the fading case in this same call, so it relies on StartTransition having raised
  // busy already.
  if (a.state != ANIMATION_STATE_FADING && gPadStates[0][KEY_SHOT] == KEYSTATE_PRESSED) {
    FadeOut();
    a.state = ANIMATION_STATE_FADING;
  }
  switch (a.state) {
    case ANIMATION_STATE_OPENING:
      // The count reaches at most 511 in this state, which is where the opening picture's alpha
      // comes down to 0.
      if (++a.frameCount > 511) {
        a.state = ANIMATION_STATE_FIRST_PART;
        a.frameCount = 0;
        RequestBgm(BGM_WIND);
        StartTransition(TRANSITION_FADE_IN);
        gTransition.step = 0.01f;
      }
      break;
    case ANIMATION_STATE_FIRST_PART: StepPart(480, ANIMATION_STATE_SECOND_PART); break;
    case ANIMATION_STATE_SECOND_PART: StepPart(600, ANIMATION_STATE_CLOSING_TEXT); break;
    case ANIMATION_STATE_CLOSING_TEXT:
      // Fading does not advance frameCount, so it rests at 350 and both text columns stay at alpha
      // 240 while the screen fades.
      if (++a.frameCount == 350) {
        FadeOut();
        a.state = ANIMATION_STATE_FADING;
      }
      break;
    case ANIMATION_STATE_FADING:
      if (!gTransition.busy) a.done = 1;
      break;
    default: break;
  }
}

// Indexes run one behind the entry names: 0 is "anm01" and 11 is "anm00". An index outside the
// loaded pictures gives null.
LunaTexture* Picture(i32 index) {
  if (index < 0 || size_t(index) >= gAnimation.pictures.size()) return nullptr;
  return gAnimation.pictures[size_t(index)];
}

// x is the caption's centre and hw half its width. Both ends are exclusive, so where one caption
// ends at 300 and the next starts at 300, neither is drawn on frame 300.
void DrawCaption(i32 c, i32 start, i32 end, i32 x, i32 hw, i32 top, i32 bottom, i32 st, i32 sr, i32 sb) {
  if (c <= start || c >= end) return;
  DrawCell(gAnimation.captionPicture, x - hw, top, x + hw, bottom, 0, st, sr, sb,
           Alpha(AnimationCaptionAlpha(c, start, end)));
}

void DrawPart(i32 c) {
  const AnimationScene& a = gAnimation;
  const bool first = a.state == ANIMATION_STATE_FIRST_PART;
  // At 0.2 pixels a frame the centre drifts left by about 96 pixels over the first part's 480
  // frames, and about 120 over the second's 600.
  const i32 x = (first ? 500 : 540) - i32(a.scroll);
  i32 base = 0, over = 0, overAlpha = 0;
  AnimationPicturePair(a.state, c, &base, &over, &overAlpha);
  DrawCell(Picture(base), x - 256, -16, x + 256, 496, 0, 0, 511, 511, 0xFFFFFFFF);
  DrawCell(Picture(over), x - 256, -16, x + 256, 496, 0, 0, 511, 511, Alpha(overAlpha));
  if (first) {
    DrawCaption(c, 100, 300, (c - 100) / 10 + 150, 150, 150, 210, 0, 299, 59);
    // This caption outlasts the part's 480 frames: its own last 20 frames fall within the fade
    // out.
    DrawCaption(c, 300, 500, (c - 300) / 10 + 250, 150, 230, 290, 60, 299, 119);
    return;
  }
  // Captions follow one another at 50, 200, 350 and 500, each 30 pixels further right, 40 lower
  // and taken from the next 30 rows of the caption picture. The last would end at 650, so it is
  // still showing when the fade starts at 600.
  for (i32 j = 0; j < 4; ++j) {
    const i32 start = 50 + 150 * j;
    DrawCaption(c, start, start + 150, (c - start) / 10 + 150 + 30 * j, 120, 165 + 40 * j, 195 + 40 * j, 120 + 30 * j,
                239, 149 + 30 * j);
  }
}

void DrawClosingText(i32 c) {
  LunaTexture* t = gAnimation.captionPicture;
  // The right column comes first and the left one 100 frames later. Each gains 6 a frame: 234 at
  // frame 139, then 240 from frame 140 on.
  if (c > 100) DrawCell(t, 345, 60, 395, 460, 300, 0, 349, 399, Alpha(c < 140 ? 6 * (c - 100) : 240));
  if (c > 200) DrawCell(t, 255, 45, 305, 445, 350, 0, 399, 399, Alpha(c < 240 ? 6 * (c - 200) : 240));
}

void DrawBars() {
  DrawCell(gBlackTexture, 0, 0, 640, 50, 0, 0, 10, 10, 0xFF000000);
  DrawCell(gBlackTexture, 0, 430, 640, 480, 0, 0, 10, 10, 0xFF000000);
}

template <typename T>
void ReleaseSlot(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

void AnimationPicturePair(i32 state, i32 c, i32* base, i32* over, i32* overAlpha) {
  if (state == ANIMATION_STATE_FIRST_PART) {
    // The over picture of one pair is the base of the next, so the change of pair after 20 frames,
    // at alpha 228, hardly shows. Frame 45 gives pair 2, alpha 12 * 5 = 60.
    static const i32 kPairs[4][2] = {{0, 1}, {1, 2}, {2, 1}, {1, 0}};
    const i32 s = (c / 20) % 4;
    *base = kPairs[s][0];
    *over = kPairs[s][1];
    *overAlpha = 12 * (c % 20);
    return;
  }
  // Pictures 3 to 10 each serve 30 frames as base, then 7 to 10 repeat, which keeps the opening
  // picture at 11 out of the loop. Frame 250 gives s = 8, base 7, over 8 and alpha 8 * 10 = 80.
  const i32 s = c / 30;
  // Past the last picture the sequence runs on from "anm08".
  *base = s + 3 <= 10 ? s + 3 : 7 + (s + 3 - 11) % 4;
  *over = *base == 10 ? 7 : *base + 1;
  *overAlpha = 8 * (c % 30);
}

// For a caption from 100 to 300, frame 110 gives 120, frame 200 gives 240 and frame 295 gives 60.
// The rise is tested first, so it wins in a window shorter than 40 frames.
i32 AnimationCaptionAlpha(i32 c, i32 start, i32 end) {
  if (c - start < 20) return 12 * (c - start);
  if (end - c < 20) return 12 * (end - c);
  return 240;
}

// The pictures are appended, so the list must be empty on entry; ExitAnimationScene leaves it so.
// nextScene is left alone because the starter has set it.
void InitAnimationScene() {
  AnimationScene& a = gAnimation;
  a.done = 0;
  a.state = ANIMATION_STATE_OPENING;
  a.frameCount = 0;
  a.captionPicture = LunaCreateTextureFromPack(kAnimationPack, "anm_font", 1, nullptr);
  char name[8];
  for (i32 i = 1; i <= ANIMATION_PICTURES; ++i) {
    // The remainder turns the twelfth name into "anm00", which puts it at
    // ANIMATION_OPENING_PICTURE.
    snprintf(name, sizeof name, "anm%02d", i % ANIMATION_PICTURES);
    a.pictures.push_back(LunaCreateTextureFromPack(kAnimationPack, name, 1, nullptr));
  }
  a.scroll = 0.0f;
  RequestBgm(BGM_MENU);
  gSceneInit = 0;
}

void DrawAnimationScene() {
  const AnimationScene& a = gAnimation;
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    const i32 c = a.frameCount;
    LunaClearScreen(0xFFFFFFFF);
    switch (a.state) {
      case ANIMATION_STATE_OPENING: {
        LunaClearScreen(0xFF000000);
        // Rises by 5 a frame to 255 at frame 51, holds until 256, then falls by 1 a frame to 0 at
        // 511.
        const i32 alpha = c < 256 ? (5 * c < 255 ? 5 * c : 255) : 511 - c;
        DrawCell(Picture(ANIMATION_OPENING_PICTURE), 64, -16, 576, 496, 0, 0, 511, 511, Alpha(alpha), LUNA_BLEND_ADD);
        break;
      }
      case ANIMATION_STATE_FIRST_PART:
      case ANIMATION_STATE_SECOND_PART: DrawPart(c); break;
      default: DrawClosingText(c); break;
    }
    // Until the first part's captions begin, and while fading out, the
    // transition covers the bars as well.
    const bool barsLast = a.state == ANIMATION_STATE_FADING || (a.state == ANIMATION_STATE_FIRST_PART && c < 300);
    if (barsLast) {
      DrawBars();
      DrawTransition();
    } else {
      DrawTransition();
      DrawBars();
    }
    LunaEndScene();
  }
  LunaPresent();
}

void ExitAnimationScene() {
  AnimationScene& a = gAnimation;
  for (size_t i = a.pictures.size(); i > 0; --i) ReleaseSlot(a.pictures[i - 1]);
  // Swapping with an empty vector also gives back the storage, which clear() would keep.
  std::vector<LunaTexture*>().swap(a.pictures);
  ReleaseSlot(a.captionPicture);
  gSceneInit = 1;
  gScene = a.nextScene;
  if (gScene == SCENE_TITLE) gTitleEntry = 6;
}

// Drawing comes before the update, so a state change is first seen on the next frame.
void AnimationSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawAnimationScene();
  PollPads();
  UpdateAnimationScene();
  // The closing fade's end is the one way out: the exit runs once.
  if (gAnimation.done) ExitAnimationScene();
}

// Screen transitions over scene changes: a 16 x 12 grid of black tiles that
// grow and turn into place (cover) or shrink away (reveal), each after its own
// delay, or a whole-screen fade. One runs at a time.
#pragma once

#include "core/types.h"

enum TransitionKind : i32 {
  TRANSITION_REVEAL_SWEEP = 10,
  TRANSITION_REVEAL_SPLIT = 11,
  TRANSITION_REVEAL_WEAVE = 12,
  TRANSITION_REVEAL_COLUMNS = 13,
  TRANSITION_REVEAL_WEAVE_FAST = 14,
  TRANSITION_COVER_SWEEP = 100,
  TRANSITION_COVER_WEAVE = 122,
  TRANSITION_COVER_WEAVE_FAST = 124,
  TRANSITION_COVER_LATE = 1000,
  TRANSITION_FADE_IN = 1020,
  TRANSITION_FADE_OUT = 1021,
};

// What a running transition does, by kind after StartTransition.
enum : i32 {
  TRANSITION_STORED_REVEAL = 10,
  TRANSITION_STORED_COVER = 100,
};

enum : i32 {
  TRANSITION_COLUMNS = 16,
  TRANSITION_ROWS = 12,
};

struct TransitionTile {
  f32 alpha;  // 0 invisible and zero-sized, 1 a full opaque 40 x 40 tile
  i32 delay;  // counts up once per draw; the alpha moves once it reaches 0
};

// The black picture the tiles and fades are cut from is the shared
// gBlackTexture (game.h).
struct TransitionState {
  u8 busy;    // 1 from StartTransition until finished; a scene may clear it
  i32 kind;   // stored kind: 10 reveal, 100 cover, 1020, 1021
  f32 alpha;  // whole-screen alpha of a fade
  f32 step;   // per-frame alpha step; callers may overwrite it after starting
  TransitionTile tiles[TRANSITION_COLUMNS][TRANSITION_ROWS];  // [column][row]
};

extern TransitionState gTransition;

// A kind outside TransitionKind only raises the busy flag.
void StartTransition(i32 kind);
// Draws the running transition over the frame and advances it one frame;
// every scene's draw calls it last.
void DrawTransition();

// The two players' pads: a 16-bit input word per frame from the keyboard and
// each player's joystick, and the eleven key states derived from it.
#pragma once

#include "core/types.h"
#include "kit/luna.h"

typedef u16 PadWord;

enum PadButton : u16 {
  PAD_UP = 0x001,
  PAD_DOWN = 0x002,
  PAD_LEFT = 0x004,
  PAD_RIGHT = 0x008,
  PAD_SHOT = 0x010,
  PAD_SUB = 0x020,
  PAD_DASH = 0x040,
  PAD_HYPER = 0x080,
  PAD_ALT = 0x100,
  PAD_SPECIAL = 0x200,
  PAD_PAUSE = 0x400,
};

// Code tests "pressed" as == KEYSTATE_PRESSED and "held" as > KEYSTATE_RELEASED.
enum KeyState : i32 {
  KEYSTATE_UP = 0,
  KEYSTATE_RELEASED = 1,
  KEYSTATE_HELD = 2,
  KEYSTATE_PRESSED = 3,
};

enum PadKey : i32 {
  KEY_RIGHT = 0,
  KEY_LEFT = 1,
  KEY_UP = 2,
  KEY_DOWN = 3,
  KEY_ALT = 4,
  KEY_SPECIAL = 5,
  KEY_SHOT = 6,
  KEY_SUB = 7,
  KEY_HYPER = 8,
  KEY_DASH = 9,
  KEY_PAUSE = 10,
  PAD_KEY_COUNT = 11,
};

// Eleven KeyState values indexed by PadKey; a plain 44-byte record.
struct PadState {
  i32 keys[PAD_KEY_COUNT];
  i32& operator[](i32 key) { return keys[key]; }
  const i32& operator[](i32 key) const { return keys[key]; }
};
static_assert(sizeof(PadState) == 44);

// Joystick axes at or beyond this (about 92 % of full deflection) count.
constexpr i32 kPadAxisThreshold = 60536;
// PadDirectionAngle with no direction held; callers treat anything above
// 2 pi as no direction.
constexpr f32 kNoDirection = 12.566371f;

extern PadWord gPadWords[2];
extern PadState gPadStates[2];

// Reads pad 0 or 1 (keyboard for both, plus that pad's joystick); 0 while
// the window is inactive. Polls the devices first on every call.
void ReadPad(i32 pad, PadWord* word);
// Advances the eleven key states one frame from the word.
void UpdatePadState(const PadWord* word, PadState* keys);
// Radians of the held direction keys, or kNoDirection.
f32 PadDirectionAngle(const PadState* keys);
// The menu input step: ReadPad then UpdatePadState for pad 0, then pad 1.
void PollPads();

// Where ReadPad gets the devices from; the kit's by default (tests swap in
// their own).
struct PadDevices {
  void (*updateInput)();
  int32_t (*isActive)();
  int32_t (*getJoystickState)(int32_t pad, LunaJoystickState* state);
  int16_t (*getKeyState)(uint32_t virtualKey);
};
extern PadDevices gPadDevices;

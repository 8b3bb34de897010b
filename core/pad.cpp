/*
 * Turns keyboard and joystick input into a bit word for each player, then into key states that
 * tell a new press from a held key. PollPads runs ReadPad and UpdatePadState for both players;
 * gPadStates carries the last frame's states into the next. UpdatePadState must therefore run once
 * a frame: a second call would turn PRESSED into HELD.
 */
#include "core/pad.h"

#include "core/datafiles.h"
#include "core/mathutil.h"

PadWord gPadWords[2];
PadState gPadStates[2];

PadDevices gPadDevices = {
    LunaUpdateInput,
    LunaIsActive,
    LunaGetJoystickState,
    LunaGetKeyState,
};

namespace {

// The seven buttons in PadConfig.buttons order, with their keyboard keys.
struct ButtonSource {
  u16 bit;
  u32 virtualKey;
};
constexpr ButtonSource kButtons[7] = {
    {PAD_SHOT, 'Z'}, {PAD_SUB, 'X'},     {PAD_DASH, 'V'},  {PAD_HYPER, 'C'},
    {PAD_ALT, 'A'},  {PAD_SPECIAL, 'S'}, {PAD_PAUSE, 'T'},
};

// Which word bit drives each PadKey.
constexpr u16 kKeyBits[PAD_KEY_COUNT] = {
    PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN, PAD_ALT, PAD_SPECIAL, PAD_SHOT, PAD_SUB, PAD_HYPER, PAD_DASH, PAD_PAUSE,
};

bool KeyHeld(u32 virtualKey) { return (gPadDevices.getKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

void ReadPad(i32 pad, PadWord* word) {
  gPadDevices.updateInput();
  *word = 0;
  // The zero word lets held keys go through RELEASED to UP while the window is inactive.
  if (gPadDevices.isActive() == 0) {
    return;
  }

  LunaJoystickState joy = {};
  bool haveJoy = false;
  // Only pads 0 and 1 have joystick buttons configured; any other number
  // reads the keyboard alone.
  if (pad == 0 || pad == 1) {
    haveJoy = gPadDevices.getJoystickState(pad, &joy) != 0;
  }
  if (!haveJoy) {
    // Whatever a failed read left in joy must not count as a direction.
    joy = {};
  }

  u16 w = 0;
  if (KeyHeld(LUNA_VK_UP) || joy.y <= -kPadAxisThreshold) w |= PAD_UP;
  if (KeyHeld(LUNA_VK_DOWN) || joy.y >= kPadAxisThreshold) w |= PAD_DOWN;
  if (KeyHeld(LUNA_VK_LEFT) || joy.x <= -kPadAxisThreshold) w |= PAD_LEFT;
  if (KeyHeld(LUNA_VK_RIGHT) || joy.x >= kPadAxisThreshold) w |= PAD_RIGHT;
  for (i32 i = 0; i < 7; ++i) {
    bool pressed = KeyHeld(kButtons[i].virtualKey);
    // haveJoy also proves that pad is 0 or 1, a valid index here.
    if (!pressed && haveJoy) {
      const u32 button = gConfig.pads[pad].buttons[i];
      pressed = button < 16 && joy.buttons[button] != 0;
    }
    if (pressed) w |= kButtons[i].bit;
  }
  *word = w;
}

// A key down for three frames and then let go reads PRESSED, HELD, HELD, RELEASED, UP.
void UpdatePadState(const PadWord* word, PadState* keys) {
  for (i32 k = 0; k < PAD_KEY_COUNT; ++k) {
    const i32 old = keys->keys[k];
    if ((*word & kKeyBits[k]) != 0) {
      keys->keys[k] = old < KEYSTATE_HELD ? KEYSTATE_PRESSED : KEYSTATE_HELD;
    } else {
      keys->keys[k] = old >= KEYSTATE_HELD ? KEYSTATE_RELEASED : KEYSTATE_UP;
    }
  }
}

// Angles run counter-clockwise from right, with up positive. Of opposite keys up beats down;
// beside up or down, right beats left, but without them left beats right.
f32 PadDirectionAngle(const PadState* keys) {
  const bool up = keys->keys[KEY_UP] > KEYSTATE_RELEASED;
  const bool down = keys->keys[KEY_DOWN] > KEYSTATE_RELEASED;
  const bool left = keys->keys[KEY_LEFT] > KEYSTATE_RELEASED;
  const bool right = keys->keys[KEY_RIGHT] > KEYSTATE_RELEASED;
  // The single-precision values nearest pi/4, pi/2 and 3 pi/4.
  constexpr f32 kQuarter = 0.785398163f;
  constexpr f32 kHalf = 1.57079633f;
  constexpr f32 kThreeQuarters = 2.35619449f;
  if (up) {
    if (right) return kQuarter;
    if (left) return kThreeQuarters;
    return kHalf;
  }
  if (down) {
    if (right) return -kQuarter;
    if (left) return -kThreeQuarters;
    return -kHalf;
  }
  if (left) return kPi;
  if (right) return 0.0f;
  return kNoDirection;
}

void PollPads() {
  for (i32 p = 0; p < 2; ++p) {
    ReadPad(p, &gPadWords[p]);
    UpdatePadState(&gPadWords[p], &gPadStates[p]);
  }
}

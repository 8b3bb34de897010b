// Pad words from keyboard and joysticks, and the key states derived from them.
#include <gtest/gtest.h>

#include <cstring>

#include "core/datafiles.h"
#include "core/pad.h"

namespace {

// Scripted devices in place of the kit.
struct FakeDevices {
  bool active = true;
  bool keys[256] = {};
  bool present[2] = {false, false};
  LunaJoystickState joy[2] = {};
  int polls = 0;
};
// One instance serves the four fake functions. SetUp replaces it for each PadTest, so no key,
// stick or poll count carries over into the next test.
FakeDevices fake;

void FakeUpdate() { ++fake.polls; }
int32_t FakeActive() { return fake.active ? 1 : 0; }
// The range check comes before present is indexed, so pads 2 and -1 take the failing path without
// touching the arrays. The caller's state is written on both paths, so only the return value tells
// a real reading from rubbish.
int32_t FakeJoystick(int32_t pad, LunaJoystickState* state) {
  if (pad < 0 || pad > 1 || !fake.present[pad]) {
    // Leave rubbish behind: a missing joystick must not be read.
    memset(state, 0x7F, sizeof *state);
    return 0;
  }
  *state = fake.joy[pad];
  return 1;
}
// A held key gives 0x8001, so both the top bit and the lowest bit are set. Codes from 256 up read
// as not held and do not index past keys.
int16_t FakeKey(uint32_t vk) { return vk < 256 && fake.keys[vk] ? int16_t(0x8000 | 1) : int16_t(0); }

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gPadDevices;
    // The initialisers are positional and must keep the field order of PadDevices. TearDown puts
    // the saved table back, so tests outside this fixture do not run on the fakes.
    gPadDevices = {FakeUpdate, FakeActive, FakeJoystick, FakeKey};
    fake = FakeDevices{};
    SetDefaultConfig(&gConfig);
    // Key states build on the previous frame. A key left pressed by an earlier test would show up
    // as HELD where the next test expects PRESSED.
    memset(gPadStates, 0, sizeof gPadStates);
    memset(gPadWords, 0, sizeof gPadWords);
  }
  void TearDown() override { gPadDevices = saved_; }

  static PadWord Read(i32 pad) {
    // Starting with all bits set exposes a ReadPad that only ORs bits in, or that leaves the word
    // alone when there is no input.
    PadWord w = 0xFFFF;
    ReadPad(pad, &w);
    return w;
  }

  PadDevices saved_;
};

PadState StateOf(std::initializer_list<std::pair<i32, i32>> keys) {
  // Keys that are not listed stay 0, and a key listed twice keeps its last value.
  PadState s = {};
  for (auto [k, v] : keys) s[k] = v;
  return s;
}

}  // namespace

TEST_F(PadTest, KeyboardKeysSetTheirBitAndKeyIndex) {
  struct Case {
    u32 vk;
    u16 bit;
    i32 key;
  };
  // The codes are Windows virtual keys: 37 to 40 are the arrows, and letter keys use their
  // upper-case ASCII value, so 'Z' is 90.
  const Case cases[] = {
      {38, PAD_UP, KEY_UP},        {40, PAD_DOWN, KEY_DOWN},
      {37, PAD_LEFT, KEY_LEFT},    {39, PAD_RIGHT, KEY_RIGHT},
      {'Z', PAD_SHOT, KEY_SHOT},   {'X', PAD_SUB, KEY_SUB},
      {'V', PAD_DASH, KEY_DASH},   {'C', PAD_HYPER, KEY_HYPER},
      {'A', PAD_ALT, KEY_ALT},     {'S', PAD_SPECIAL, KEY_SPECIAL},
      {'T', PAD_PAUSE, KEY_PAUSE},
  };
  for (const Case& c : cases) {
    fake.keys[c.vk] = true;
    PollPads();
    EXPECT_EQ(gPadWords[0], c.bit) << c.vk;
    EXPECT_EQ(gPadWords[1], c.bit) << "the keyboard counts for both pads: " << c.vk;
    for (i32 k = 0; k < PAD_KEY_COUNT; ++k) {
      EXPECT_EQ(gPadStates[0][k], k == c.key ? KEYSTATE_PRESSED : KEYSTATE_UP) << c.vk << " key " << k;
    }
    // Without this the next case would find two bits in the word and fail the equality check.
    fake.keys[c.vk] = false;
    PollPads();  // released
    PollPads();  // up again
  }
  fake.keys['Q'] = fake.keys[13] = fake.keys[32] = true;
  EXPECT_EQ(Read(0), 0) << "other keys set nothing";
}

TEST_F(PadTest, KeyStatesOverFrames) {
  PadState keys = {};
  const PadWord held = PAD_SHOT;
  const PadWord none = 0;
  const PadWord* frames[] = {&held, &held, &held, &none, &none, &held, &none, &held};
  const i32 want[] = {KEYSTATE_PRESSED, KEYSTATE_HELD,    KEYSTATE_HELD,     KEYSTATE_RELEASED,
                      KEYSTATE_UP,      KEYSTATE_PRESSED, KEYSTATE_RELEASED, KEYSTATE_PRESSED};
  // The same keys object runs through all frames because each state follows from the one before.
  // Frames 3 and 4 are both empty yet give RELEASED, then UP; frame 6 goes from PRESSED to
  // RELEASED without a HELD between, and frame 7 from RELEASED straight to PRESSED.
  for (size_t i = 0; i < std::size(frames); ++i) {
    UpdatePadState(frames[i], &keys);
    EXPECT_EQ(keys[KEY_SHOT], want[i]) << "frame " << i;
    EXPECT_EQ(keys[KEY_SUB], KEYSTATE_UP);
  }
}

TEST_F(PadTest, EveryWordBitDrivesItsKeyIndex) {
  // The position in this list is the key index, so the order must follow the KEY_ numbering and
  // not the order of the bits in the word.
  const u16 bits[PAD_KEY_COUNT] = {PAD_RIGHT, PAD_LEFT, PAD_UP,    PAD_DOWN, PAD_ALT,  PAD_SPECIAL,
                                   PAD_SHOT,  PAD_SUB,  PAD_HYPER, PAD_DASH, PAD_PAUSE};
  for (i32 k = 0; k < PAD_KEY_COUNT; ++k) {
    PadState keys = {};
    const PadWord w = bits[k] | 0xF800;  // bits above 0x400 mean nothing
    UpdatePadState(&w, &keys);
    for (i32 j = 0; j < PAD_KEY_COUNT; ++j) {
      EXPECT_EQ(keys[j], j == k ? KEYSTATE_PRESSED : KEYSTATE_UP) << "bit of key " << k;
    }
  }
}

TEST_F(PadTest, JoystickAxisThresholdsAreInclusive) {
  fake.present[0] = true;
  struct Case {
    i32 x, y;
    u16 word;
  };
  // Each threshold is tried on both sides, one unit apart: 60536 sets the direction and 60535 does
  // not. The two diagonal rows show that the axes are judged separately and their bits combined.
  const Case cases[] = {
      {0, -60536, PAD_UP},
      {0, -60535, 0},
      {0, 60536, PAD_DOWN},
      {0, 60535, 0},
      {-60536, 0, PAD_LEFT},
      {-60535, 0, 0},
      {60536, 0, PAD_RIGHT},
      {60535, 0, 0},
      {-65535, -65535, PAD_UP | PAD_LEFT},
      {65535, 65535, PAD_DOWN | PAD_RIGHT},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    fake.joy[0].x = c.x;
    fake.joy[0].y = c.y;
    EXPECT_EQ(Read(0), c.word) << c.x << "," << c.y;
    EXPECT_EQ(Read(1), 0) << "pad 1 has no joystick";
  }
}

TEST_F(PadTest, JoystickButtonsFollowTheConfiguration) {
  fake.present[1] = true;
  // Defaults 0, 1, 2, 3, 4, 5, 7: button 6 means nothing, 7 pauses.
  const u16 byButton[16] = {PAD_SHOT, PAD_SUB, PAD_DASH, PAD_HYPER, PAD_ALT, PAD_SPECIAL, 0, PAD_PAUSE};
  for (int b = 0; b < 16; ++b) {
    memset(fake.joy[1].buttons, 0, sizeof fake.joy[1].buttons);
    fake.joy[1].buttons[b] = 0x80;
    // byButton lists eight values, so entries 8 to 15 are 0 and those buttons must give nothing
    // under the default mapping.
    EXPECT_EQ(Read(1), byButton[b]) << "button " << b;
    EXPECT_EQ(Read(0), 0) << "pad 0 does not see pad 1's joystick";
  }

  // Player 2's own mapping, including numbers no joystick has.
  const u32 mapping[7] = {15, 0, 16, 0xFFFFFFFFu, 3, 3, 100};
  memcpy(gConfig.pads[1].buttons, mapping, sizeof mapping);
  memset(fake.joy[1].buttons, 1, sizeof fake.joy[1].buttons);
  // With all 16 buttons down, shot (15), sub (0), alt and special (both 3) are set. Dash, hyper
  // and pause map to 16, 0xFFFFFFFF and 100, which must count as not pressed and not index past
  // the 16 button bytes.
  EXPECT_EQ(Read(1), PAD_SHOT | PAD_SUB | PAD_ALT | PAD_SPECIAL);
  memset(fake.joy[1].buttons, 0, sizeof fake.joy[1].buttons);
  fake.joy[1].buttons[15] = 1;
  EXPECT_EQ(Read(1), PAD_SHOT);
}

TEST_F(PadTest, KeyboardAndJoystickCombine) {
  fake.present[0] = true;
  fake.joy[0].y = -65535;
  fake.joy[0].buttons[0] = 1;
  fake.keys[40] = true;  // down on the keyboard with up on the stick
  fake.keys['T'] = true;
  // Opposite directions are both kept in the word. The choice between them comes later, in
  // PadDirectionAngle, where up goes before down.
  EXPECT_EQ(Read(0), PAD_UP | PAD_DOWN | PAD_SHOT | PAD_PAUSE);
  EXPECT_EQ(Read(1), PAD_DOWN | PAD_PAUSE);
}

TEST_F(PadTest, MissingJoystickReadsAsAtRest) {
  // The fake fills the state with 0x7F bytes when it reports no joystick.
  fake.keys['X'] = true;
  // Bytes of 0x7F would put both axes far above 60536 and make each button nonzero, so a word
  // holding just PAD_SUB shows that the state was ignored.
  EXPECT_EQ(Read(0), PAD_SUB);
  EXPECT_EQ(Read(1), PAD_SUB);
  // Any other pad number has no joystick configuration: keyboard only.
  EXPECT_EQ(Read(2), PAD_SUB);
  EXPECT_EQ(Read(-1), PAD_SUB);
}

TEST_F(PadTest, InactiveWindowReadsNothing) {
  fake.present[0] = true;
  fake.joy[0].x = 65535;
  fake.joy[0].buttons[0] = 1;
  fake.keys['Z'] = true;
  PollPads();
  // The input must be seen while the window is active, or the zeros below would prove nothing.
  // Keys and stick stay set afterwards, so only the active flag can clear the word.
  ASSERT_EQ(gPadWords[0], PAD_RIGHT | PAD_SHOT);
  fake.active = false;
  PollPads();
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPadWords[1], 0);
  EXPECT_EQ(gPadStates[0][KEY_SHOT], KEYSTATE_RELEASED);
  EXPECT_EQ(gPadStates[0][KEY_RIGHT], KEYSTATE_RELEASED);
  PollPads();
  EXPECT_EQ(gPadStates[0][KEY_SHOT], KEYSTATE_UP);
}

TEST_F(PadTest, EveryReadPollsTheDevicesFirst) {
  PollPads();
  // PollPads reads two pads and each read polls once, hence 2.
  EXPECT_EQ(fake.polls, 2);
  fake.active = false;
  Read(0);
  EXPECT_EQ(fake.polls, 3) << "polled even while inactive";
}

TEST(PadDirection, HeldDirectionsGiveTheirAngle) {
  const i32 H = KEYSTATE_HELD, P = KEYSTATE_PRESSED, R = KEYSTATE_RELEASED;
  struct Case {
    PadState keys;
    f32 angle;
  };
  // Angles are in radians, with right at 0 and up positive. Down with left is -pi/2 - pi/4 =
  // -2.356. Beside up or down, right is preferred to left; without them, left is preferred to
  // right.
  const Case cases[] = {
      {StateOf({{KEY_UP, H}}), 1.57079633f},
      {StateOf({{KEY_UP, H}, {KEY_RIGHT, P}}), 0.785398163f},
      {StateOf({{KEY_UP, H}, {KEY_LEFT, H}}), 2.35619449f},
      {StateOf({{KEY_UP, H}, {KEY_LEFT, H}, {KEY_RIGHT, H}}), 0.785398163f},  // right wins
      {StateOf({{KEY_UP, H}, {KEY_DOWN, H}}), 1.57079633f},                   // up first
      {StateOf({{KEY_DOWN, P}}), -1.57079633f},
      {StateOf({{KEY_DOWN, H}, {KEY_RIGHT, H}}), -0.785398163f},
      {StateOf({{KEY_DOWN, H}, {KEY_LEFT, H}}), -2.35619449f},
      {StateOf({{KEY_LEFT, H}}), 3.14159274f},
      {StateOf({{KEY_LEFT, H}, {KEY_RIGHT, H}}), 3.14159274f},  // alone, left wins
      {StateOf({{KEY_RIGHT, H}}), 0.0f},
      {StateOf({}), 12.566371f},
      {StateOf({{KEY_UP, R}, {KEY_LEFT, R}, {KEY_SHOT, H}}), 12.566371f},  // released is not held
      {StateOf({{KEY_UP, R}, {KEY_RIGHT, H}}), 0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(PadDirectionAngle(&cases[i].keys), cases[i].angle) << "case " << i;
  }
  // Real directions lie between -pi and pi, so 4 pi cannot be mistaken for one.
  EXPECT_EQ(kNoDirection, 4.0f * 3.14159274f);
}

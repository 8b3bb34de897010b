// The story picture viewer: a veil rises over the character's background,
// then the pages turn with left and right (or shot); sub leaves, and so does
// shot on the last page.
#include "frontend/gallery.h"

#include <cstdio>

#include "battle/fighter.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/pad.h"
#include "core/transition.h"
#include "frontend/title.h"

GalleryState gGallery;

namespace {

constexpr const char* kExtraPack = "gf\\extra.dat";

// "" for a fighter outside the roster.
const char* StoryName(i32 character) {
  const char* name = FighterOf(character).presentation.name;
  return name ? name : "";
}

bool Pressed(i32 key) { return gPadStates[0][key] == KEYSTATE_PRESSED; }

// Only starts the cover; UpdateGalleryScene sets done once the transition is no longer busy.
void Leave() {
  gGallery.state = GALLERY_STATE_LEAVING;
  StartTransition(TRANSITION_COVER_WEAVE_FAST);
}

// The page number must be set before the load, which reads it from gGallery. Alpha goes back to 0
// so the new page fades in.
void TurnTo(i32 page) {
  gGallery.page = page;
  LoadGalleryPage();
  gGallery.pageAlpha = 0.0f;
}

void UpdateReading() {
  GalleryState& g = gGallery;
  // The page waits for the full veil: about 50 frames for the veil, then about 10 for the page.
  // Keys are read throughout, so a page can be turned before it has appeared.
  if (g.veilAlpha < 1.0f) {
    g.veilAlpha += 0.02f;
    if (g.veilAlpha > 1.0f) g.veilAlpha = 1.0f;
  } else if (g.pageAlpha < 1.0f) {
    g.pageAlpha += 0.1f;
    if (g.pageAlpha > 1.0f) g.pageAlpha = 1.0f;
  }
  if (Pressed(KEY_LEFT) && g.page > 0) TurnTo(g.page - 1);
  if (Pressed(KEY_RIGHT) || Pressed(KEY_SHOT)) {
    // After a turn the return keeps the same shot from leaving and ignores sub for this frame. On
    // the last page right alone does nothing, while shot leaves.
    if (g.page < g.lastPage) {
      TurnTo(g.page + 1);
      return;
    }
    if (Pressed(KEY_SHOT)) {
      Leave();
      return;
    }
  }
  if (Pressed(KEY_SUB)) Leave();
}

void UpdateGalleryScene() {
  GalleryState& g = gGallery;
  switch (g.state) {
    case GALLERY_STATE_BACKGROUND:
      // The press that starts the reading turns nothing, so page 0 is the first to appear.
      if ((Pressed(KEY_RIGHT) || Pressed(KEY_SHOT)) && g.page < g.lastPage) {
        g.state = GALLERY_STATE_READING;
        g.pageAlpha = 0.0f;
      }
      break;
    case GALLERY_STATE_READING: UpdateReading(); break;
    case GALLERY_STATE_LEAVING:
      if (!gTransition.busy) g.done = 1;
      break;
    default: break;
  }
}

template <typename T>
void ReleaseSlot(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

i32 GalleryLastPage(i32 character) { return FighterOf(character).presentation.storyLastPage; }

void FormatGalleryPageName(char* buffer, size_t size, i32 character, i32 page) {
  // Outside the roster, the first fighter's pages.
  const i32 c = character >= 1 && character <= kFighterCount ? character : 1;
  snprintf(buffer, size, "st_%s_%02d", StoryName(c), page);
}

void InitGalleryScene() {
  GalleryState& g = gGallery;
  g.done = 0;
  g.state = GALLERY_STATE_BACKGROUND;
  g.page = 0;
  g.lastPage = 0;
  g.pageAlpha = 0.0f;
  g.veilAlpha = 0.0f;
  RequestBgm(BGM_MENU);
  // This test comes before any loading, so the early return leaves no new picture behind. No
  // transition is started there either, and the leaving state ends as soon as none is busy.
  const i32 last = GalleryLastPage(gGalleryCharacter);
  if (last < 0) {
    // No pages for this character: straight back to the extra menu, which
    // covered the screen on leaving, instead of a viewer no key can leave.
    g.state = GALLERY_STATE_LEAVING;
    gSceneInit = 0;
    return;
  }
  // The prefix and the terminator leave room for 12 characters of name; snprintf cuts off a longer
  // one.
  char name[16];
  snprintf(name, sizeof name, "bp_%s", StoryName(gGalleryCharacter));
  g.background = LunaCreateSurfaceFromPack(kExtraPack, name, LUNA_SURFACE_BACKBUFFER, nullptr);
  g.lastPage = last;
  LoadGalleryPage();
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  gSceneInit = 0;
}

// Releases the old page before loading the one in gGallery.page, so turning pages holds one
// picture at a time. For a character without pages the slot stays null.
void LoadGalleryPage() {
  ReleaseSlot(gGallery.pagePicture);
  if (GalleryLastPage(gGalleryCharacter) < 0) return;
  char name[32];
  FormatGalleryPageName(name, sizeof name, gGalleryCharacter, gGallery.page);
  gGallery.pagePicture = LunaCreateTextureFromPack(kExtraPack, name, 1, nullptr);
  if (gGallery.pagePicture) gGallery.pagePicture->Upload();
}

void DrawGalleryScene() {
  const GalleryState& g = gGallery;
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_ZENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF555555);
    if (g.background) g.background->CopyToRenderTarget(0, 0, 0, 0, 640, 480);
    // The veil stops at alpha 200 of 255, so the background stays faintly visible behind the page.
    DrawCell(gBlackTexture, 0, 0, 640, 480, 0, 0, 10, 10, Alpha(i32(200.0f * g.veilAlpha)));
    // The page is 512 pixels high. Centred on 260 it covers rows 4 to 516 and runs off the bottom;
    // the raised page sits 20 higher, at -16 to 496.
    const f32 y = g.page == FighterOf(gGalleryCharacter).presentation.storyRaisedPage ? 240.0f : 260.0f;
    DrawCell(g.pagePicture, 44, i32(y - 256.0f), 556, i32(y + 256.0f), 0, 0, 511, 511, Alpha(i32(255.0f * g.pageAlpha)),
             LUNA_BLEND_ADD);
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}

// Either slot may be null here, as after the early return in InitGalleryScene; ReleaseSlot skips
// those.
void ExitGalleryScene() {
  ReleaseSlot(gGallery.background);
  ReleaseSlot(gGallery.pagePicture);
  gSceneInit = 1;
  gScene = SCENE_TITLE;
}

// Done is tested after the update, so the pictures are released only once this frame's drawing is
// over.
void GallerySceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawGalleryScene();
  PollPads();
  UpdateGalleryScene();
  if (gGallery.done) ExitGalleryScene();
}

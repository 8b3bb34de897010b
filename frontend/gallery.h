// The story picture viewer of the extra menu: one character's numbered
// pages over its background picture.
#pragma once

#include <cstddef>

#include "core/game.h"

enum GalleryScreenState : i32 {
  GALLERY_STATE_BACKGROUND = 5,
  GALLERY_STATE_READING = 10,
  GALLERY_STATE_LEAVING = 90,
};

struct GalleryState {
  u8 done;
  u8 pad0[3];
  i32 state;
  i32 page;
  i32 lastPage;
  f32 pageAlpha;
  f32 veilAlpha;  // strength of the veil over the background
  LunaSurface* background;
  LunaTexture* pagePicture;
};
static_assert(offsetof(GalleryState, state) == 4);
static_assert(offsetof(GalleryState, background) == 24);

extern GalleryState gGallery;

void GallerySceneFrame();
void InitGalleryScene();
void LoadGalleryPage();
void DrawGalleryScene();
void ExitGalleryScene();

// The number of the last story page of a character, or -1 when the viewer
// has no pages for it (only characters 1 to 7 have).
i32 GalleryLastPage(i32 character);
// The page picture's entry name in gf\extra.dat, e.g. "st_mirela_05".
void FormatGalleryPageName(char* buffer, size_t size, i32 character, i32 page);

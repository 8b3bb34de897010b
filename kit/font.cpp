// Fonts through SDL2_ttf. The game asks for Windows face names ("ＭＳ ゴシック");
// every face is served by one Japanese gothic font found on this system.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/kit_internal.h"

namespace kit {
namespace {

// IPAGothic first: its fixed-width ASCII and full-width kana match the
// Windows gothic the layouts were made with.
const char* const kKnownFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipafont/ipag.ttf",
    "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
};

// Runs fontconfig's command line tool through a shell. The format prints the path with no newline
// after it, so the output serves as a file name unchanged; if the tool is absent its error text is
// discarded and the result is empty.
std::string FcMatch() {
  FILE* p = popen("fc-match -f '%{file}' 'IPAGothic:lang=ja' 2>/dev/null", "r");
  if (!p) return std::string();
  std::string out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

// Order is preference: the fixed paths, then fontconfig's answer, then whatever a scan of the font
// directories finds. Nothing here checks that a file exists or opens; OpenFont finds that out by
// trying each in turn.
std::vector<std::string> CandidateFiles() {
  std::vector<std::string> files(std::begin(kKnownFonts), std::end(kKnownFonts));
  std::string matched = FcMatch();
  if (!matched.empty()) files.push_back(matched);
  std::vector<std::string> any;
  std::error_code ec;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    // Errors arrive in ec instead of being thrown: a missing or unreadable root just ends its own
    // scan, and the files gathered so far stay.
    for (; !ec && it != end; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") any.push_back(it->path().string());
    }
  }
  // Directory order is unspecified, so sorting makes the fallback choice repeatable on one
  // machine.
  std::sort(any.begin(), any.end());
  files.insert(files.end(), any.begin(), any.end());
  return files;
}

// The first file that opens is kept for every later font.
std::string& ChosenFile() {
  static std::string file;
  return file;
}

TTF_Font* OpenAtPixelHeight(const std::string& file, int32_t height) {
  TTF_Font* f = TTF_OpenFont(file.c_str(), height);
  if (!f) return nullptr;
  // Point sizes are pixels at 72 dpi; a face whose line is not its em is
  // scaled once more so that its line is height pixels.
  const int line = TTF_FontHeight(f);
  if (line > 0 && line != height) {
    // Rounded to nearest, in 64 bits so that the square cannot overflow. For height 16 and a line
    // of 20 this gives (256 + 10) / 20 = 13.
    const int size = std::max(1, int((int64_t(height) * height + line / 2) / line));
    TTF_SetFontSize(f, size);
  }
  return f;
}

}  // namespace

// Opens the font once; a font that already has a handle returns at once. On failure the handle
// stays null, so a later LunaFont::Begin tries again.
bool OpenFont(LunaFont* font) {
  if (!font) return false;
  if (font->handle) return true;
  if (font->height < 1) return false;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;

  TTF_Font* f = nullptr;
  if (!ChosenFile().empty()) f = OpenAtPixelHeight(ChosenFile(), font->height);
  // Reached when no file is chosen yet, or when the chosen one no longer opens; the search then
  // replaces the choice.
  if (!f) {
    for (const std::string& file : CandidateFiles()) {
      f = OpenAtPixelHeight(file, font->height);
      if (f) {
        ChosenFile() = file;
        break;
      }
    }
  }
  if (!f) {
    LunaLog("font: no font file opens for %s\n", font->face.c_str());
    return false;
  }
  int style = TTF_STYLE_NORMAL;
  if (font->bold) style |= TTF_STYLE_BOLD;
  if (font->italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(f, style);
  font->handle = f;
  return true;
}

// Once SDL_ttf has shut down its fonts can no longer be closed, so the handle is then only
// dropped. Clearing it makes a second call harmless.
void CloseFont(LunaFont* font) {
  if (!font || !font->handle) return;
  if (TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(font->handle));
  font->handle = nullptr;
}

// Works in two passes: each line is rendered to coverage first, because the image size depends on
// all of them, then the coverage is tinted into one ARGB image. An empty image means there is
// nothing to draw.
TextImage RasteriseText(LunaFont* font, const std::string& utf8, uint32_t colour, bool smooth) {
  TextImage image;
  if (!font || !font->handle) return image;
  TTF_Font* f = static_cast<TTF_Font*>(font->handle);

  std::vector<std::string> lines;
  size_t start = 0;
  // Empty pieces are kept: "a\n\nb" gives three lines, the middle one empty.
  for (;;) {
    size_t end = utf8.find('\n', start);
    lines.push_back(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }

  // Coverage of each line, 0..255, rows top-down.
  struct Line {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
  };
  std::vector<Line> rendered(lines.size());
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    // A skipped or failed line keeps its index, so the lines below it stay at their proper height.
    if (lines[i].empty()) continue;
    SDL_Surface* s = smooth ? TTF_RenderUTF8_Blended(f, lines[i].c_str(), white)
                            : TTF_RenderUTF8_Solid(f, lines[i].c_str(), white);
    if (!s) continue;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    Line& line = rendered[i];
    line.width = s->w;
    line.height = s->h;
    line.coverage.assign(size_t(s->w) * s->h, 0);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
      // Rows are pitch bytes apart, which may be more than the width needs.
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        uint8_t c;
        if (bpp == 1) {
          c = row[x] != 0 ? 255 : 0;  // index 0 is the solid render's background
        } else {
          Uint32 p;
          std::memcpy(&p, row + size_t(x) * bpp, sizeof p);
          Uint8 r, g, b, a;
          SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
          c = a;
        }
        line.coverage[size_t(y) * s->w + x] = c;
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }

  const int skip = std::max(1, TTF_FontLineSkip(f));
  int width = 0, height = 0;
  for (size_t i = 0; i < rendered.size(); ++i) {
    width = std::max(width, rendered[i].width);
    // With a skip of 18 and a font height of 16, two lines need 18 + 16 = 34 rows.
    height = std::max(height, int(i) * skip + std::max(rendered[i].height, TTF_FontHeight(f)));
  }
  if (width == 0 || height == 0) return image;

  image.width = width;
  image.height = height;
  const uint32_t rgb = colour & 0x00FFFFFF;
  // The background has the text's colour at zero alpha, so filtering at glyph edges mixes in no
  // foreign colour.
  image.pixels.assign(size_t(width) * height, rgb);
  const uint32_t alpha = colour >> 24;
  for (size_t i = 0; i < rendered.size(); ++i) {
    const Line& line = rendered[i];
    const int top = int(i) * skip;
    for (int y = 0; y < line.height && top + y < height; ++y) {
      for (int x = 0; x < line.width; ++x) {
        const uint32_t c = line.coverage[size_t(y) * line.width + x];
        if (!c) continue;
        // Scales coverage by the colour's own alpha, rounded to nearest: 128 of 255 at alpha 128
        // gives 64, and full coverage gives alpha itself.
        const uint32_t a = (c * alpha + 127) / 255;
        image.pixels[size_t(top + y) * width + x] = a << 24 | rgb;
      }
    }
  }
  return image;
}

}  // namespace kit

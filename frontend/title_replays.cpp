// The title's replay list: building it from the replay folder and the info
// text of the row under the cursor.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/title.h"

namespace {

constexpr size_t kPathPrefix = 7;  // "replay\"

// A Shift-JIS byte that starts a two-byte character.
bool LeadByte(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

void BuildReplayList() {
  // Emptied with their storage, as every entry rebuilds them.
  std::vector<ReplayHeader>().swap(gTitle.replayHeaders);
  std::vector<TitleReplayName>().swap(gTitle.replayNames);
  std::vector<TitleReplayName>().swap(gTitle.replayPaths);

  for (const std::string& name : LunaListFolder("replay", "*.rpl")) {
    if (gTitle.replayHeaders.size() >= TITLE_REPLAY_LIMIT) break;
    // A name that does not fit the path field with its folder is skipped.
    if (name.size() + kPathPrefix >= sizeof(TitleReplayName)) continue;
    TitleReplayName path{};
    TitleReplayName shortName{};
    snprintf(path.data(), path.size(), "replay\\%s", name.c_str());
    snprintf(shortName.data(), shortName.size(), "%s", name.c_str());
    // One file that cannot be read does not hide the ones after it.
    FILE* f = LunaOpenFile(path.data(), "rb");
    if (!f) continue;
    ReplayHeader header;
    const bool whole = fread(&header, 1, sizeof header, f) == sizeof header;
    fclose(f);
    if (!whole || header.formatNumber != REPLAY_FORMAT_NUMBER || !ReplayHeaderPlayable(header)) continue;
    // The texts are shown: keep them terminated whatever the file held.
    header.versionText[sizeof header.versionText - 1] = 0;
    header.comment[sizeof header.comment - 1] = 0;
    gTitle.replayHeaders.push_back(header);
    gTitle.replayPaths.push_back(path);
    gTitle.replayNames.push_back(shortName);
  }
}

std::string WrapInfoText(const std::string& text, size_t width) {
  std::string out;
  size_t column = 0;
  for (size_t i = 0; i < text.size();) {
    const u8 b = u8(text[i]);
    if (b == '\n') {
      out += '\n';
      column = 0;
      ++i;
      continue;
    }
    // A two-byte character is never split between lines.
    const size_t n = (LeadByte(b) && i + 1 < text.size()) ? 2 : 1;
    if (column + n > width) {
      out += '\n';
      column = 0;
    }
    out.append(text, i, n);
    column += n;
    i += n;
  }
  return out;
}

std::string ReplayInfoText(i32 index) {
  if (index < 0 || index >= i32(gTitle.replayHeaders.size())) return std::string();
  const ReplayHeader& header = gTitle.replayHeaders[size_t(index)];
  std::string text = "FileName:";
  text += gTitle.replayNames[size_t(index)].data();
  text += "\nComment :\n";
  text.append(header.comment, strnlen(header.comment, sizeof header.comment));
  return WrapInfoText(text, TITLE_INFO_COLUMNS);
}

void RenderReplayInfo() {
  const i32 index = gTitle.replayPage * 5 + gTitle.cursor;
  if (!gTitle.infoTexture || index < 0 || index >= i32(gTitle.replayHeaders.size())) return;
  LunaFont* font = LunaCreateFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 16, 0, 0);
  if (!font) return;
  if (!font->Begin()) {
    font->Release();
    return;
  }
  font->SetTarget(LUNA_FONT_TARGET_TEXTURE, gTitle.infoTexture);
  gTitle.infoTexture->Fill(0);
  // Plain text of any length: lines wrapped to the texture's width, and
  // whatever falls below it is clipped by the font drawing.
  font->DrawTextSmooth(0, 0, 0xFFFFFFFF, ReplayInfoText(index).c_str());
  font->End();
  gTitle.infoTexture->Upload();
  font->Release();
}

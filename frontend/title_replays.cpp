// The title's replay list: building it from the replay folder and the info
// text of the row under the cursor.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/title.h"

void BuildReplayList() {
  // Emptied with their storage, as every entry rebuilds them.
  std::vector<ReplayHeader>().swap(gTitle.replayHeaders);
  std::vector<TitleReplayName>().swap(gTitle.replayNames);
  std::vector<TitleReplayName>().swap(gTitle.replayPaths);

  for (const std::string& name : LunaListFolder("replay", "*.rpl")) {
    if (gTitle.replayHeaders.size() >= TITLE_REPLAY_LIMIT) break;
    TitleReplayName path{};
    TitleReplayName shortName{};
    snprintf(path.data(), path.size(), "replay\\%s", name.c_str());
    snprintf(shortName.data(), shortName.size(), "%s", name.c_str());
    FILE* f = LunaOpenFile(path.data(), "rb");
    if (!f) break;  // the search ends at a file that cannot be opened
    ReplayHeader header;
    const bool whole = fread(&header, 1, sizeof header, f) == sizeof header;
    fclose(f);
    if (!whole || header.formatNumber != REPLAY_FORMAT_NUMBER) continue;
    // The texts are shown: keep them terminated whatever the file held.
    header.versionText[sizeof header.versionText - 1] = 0;
    header.comment[sizeof header.comment - 1] = 0;
    gTitle.replayHeaders.push_back(header);
    gTitle.replayPaths.push_back(path);
    gTitle.replayNames.push_back(shortName);
  }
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
  const ReplayHeader& header = gTitle.replayHeaders[index];
  char text[2048];
  snprintf(text, sizeof text, "FileName:%s\nComment :\n%.*s", gTitle.replayNames[index].data(),
           i32(strnlen(header.comment, sizeof header.comment)), header.comment);
  font->DrawTextSmooth(0, 0, 0xFFFFFFFF, text);
  font->End();
  gTitle.infoTexture->Upload();
  font->Release();
}

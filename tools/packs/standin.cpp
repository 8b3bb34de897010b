// The stand-in data set: every picture pack, both sound packs and the stage
// model, made from code alone, so the game runs and can be tested on a fresh
// machine without the original art.
#include "tools/packs/standin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/packs/pack_writer.h"
#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

const Fighter kFighters[] = {
    {1, "MIRELA", "mirela", 355.0f, 59, "act_sw", 21, 27}, {2, "TOVA", "tova", 28.0f, 59, "act_np", 4, 25},
    {3, "EKU", "eku", 55.0f, 40, "act_wp", 8, 25},         {4, "ROSALI", "rosali", 320.0f, 53, nullptr, 0, 18},
    {5, "PIM", "pim", 185.0f, 49, nullptr, 0, 21},         {6, "VESSA", "vessa", 275.0f, 45, nullptr, 0, 15},
    {7, "NYLA", "nyla", 225.0f, 74, nullptr, 0, 21},       {8, "QUIN", "quin", 125.0f, 57, "act_gn", 20, -1},
};

// How a row's entry names are formed.
enum class Names {
  kOne,          // the name as written
  kNumbered,     // "%02d" over 0..count-1
  kEachFighter,  // "%s" over the eight fighters' keys
  kGallery,      // "%s" over the fighters with story pages
  kPages,        // "%s" and "%02d" over each fighter's story pages
  kBody,         // fighter packs: "%02d" over the body frames
  kAction,       // fighter packs: prefix and "%02d" over the action frames
};

struct PictureRow {
  const char* pack;  // file under the set's folder; "fighter" for all 16 fighter packs
  const char* name;
  Names names;
  int count;   // kNumbered only
  int colour;  // fighter packs: -1 both variants, else only that variant
  uint32_t width, height, format;
  Painter paint;
};

constexpr const char* kFighterPack = "fighter";

// Every picture of the set, with the size and pixel format chosen for it.
// Sizes hold every cell the drawing code cuts from the picture; where no
// size is fixed by the game, the one here is the choice. The formats are
// mixed so that every decoder path runs when the game loads the set.
const PictureRow kPictures[] = {
    {"gf/system.dat", "black", Names::kOne, 0, -1, 128, 128, LAG_ARGB4444, PaintBlack},
    {"gf/system.dat", "system", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintHud},
    {"gf/system.dat", "system_r", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintHud},
    {"gf/system.dat", "effect", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintEffects},
    {"gf/system.dat", "perticle", Names::kOne, 0, -1, 256, 256, LAG_BGRA16_LZSS, PaintParticles},
    {"gf/system.dat", "name_plate", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintNamePlates},
    {"gf/system.dat", "message", Names::kOne, 0, -1, 512, 256, LAG_BGRA8_LZSS, PaintMessage},
    {"gf/system.dat", "menu_font", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintMenuFont},
    {"gf/system.dat", "replay_font", Names::kOne, 0, -1, 512, 256, LAG_BGRA8_LZSS, PaintReplayFont},
    {"gf/system.dat", "title_logo", Names::kOne, 0, -1, 512, 256, LAG_BGRA8_LZSS, PaintTitleLogo},
    {"gf/system.dat", "ranking_font", Names::kOne, 0, -1, 256, 256, LAG_ARGB4444_LZSS, PaintRankingFont},
    {"gf/system.dat", "menu_bgps", Names::kOne, 0, -1, 640, 480, LAG_BGRA8_LZSS, PaintMenuBackdrop},
    {"gf/system.dat", "menu_bgp", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintMenuLight},
    {"gf/system.dat", "select_sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSelectSky},
    {"gf/system.dat", "select_face", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintSelectFaces},
    {"gf/system.dat", "select_stage", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintSelectStages},
    {"gf/system.dat", "select_stagename", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintStageNames},
    {"gf/system.dat", "select_wheel", Names::kOne, 0, -1, 512, 512, LAG_BGRA16_LZSS, PaintWheel},
    {"gf/system.dat", "select_wheel2", Names::kOne, 0, -1, 512, 512, LAG_BGRA16_LZSS, PaintWheel},
    {"gf/system.dat", "select_stand", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintSelectStands},
    {"gf/system.dat", "select_stand2", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintSelectStands},
    {"gf/system.dat", "select_stand3", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintSelectStands},
    {"gf/system.dat", "stand_%s", Names::kEachFighter, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintStand},
    {"gf/system.dat", "vs_font", Names::kOne, 0, -1, 256, 128, LAG_BGRA8_LZSS, PaintVsFont},
    {"gf/system.dat", "vs_bgp", Names::kOne, 0, -1, 640, 480, LAG_BGRA8_LZSS, PaintVsBackdrop},
    {"gf/system.dat", "conclusion_font", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintConclusionFont},
    {"gf/system.dat", "mertol", Names::kOne, 0, -1, 640, 480, LAG_ARGB4444, PaintLogo},
    {"gf/system.dat", "praxine", Names::kOne, 0, -1, 640, 480, LAG_ARGB4444_LZSS, PaintLogo},
    {"gf/system.dat", "ed_staff", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintStaff},

    {"gf/animation.dat", "anm_font", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintAnimationFont},
    {"gf/animation.dat", "anm%02d", Names::kNumbered, 12, -1, 512, 512, LAG_BGRA8_LZSS, PaintAnimationPicture},

    {"gf/extra.dat", "bp_%s", Names::kGallery, 0, -1, 640, 480, LAG_BGRA8_LZSS, PaintGalleryBackground},
    {"gf/extra.dat", "st_%s_%02d", Names::kPages, 0, -1, 512, 512, LAG_ARGB4444_LZSS, PaintGalleryPage},

    {"gf/model.dat", "00sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSky},
    {"gf/model.dat", "01sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSky},
    {"gf/model.dat", "01clowd", Names::kOne, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintClouds},
    {"gf/model.dat", "01forest", Names::kOne, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintForest},
    {"gf/model.dat", "02sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSky},
    {"gf/model.dat", "02pool", Names::kOne, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintPool},
    {"gf/model.dat", "03land", Names::kOne, 0, -1, 128, 128, LAG_BGRA8, PaintHeightMap},
    {"gf/model.dat", "03skin", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintLand},
    {"gf/model.dat", "04clowd", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintClouds},
    {"gf/model.dat", "05sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSky},
    {"gf/model.dat", "06wall", Names::kOne, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintWall},
    {"gf/model.dat", "07sky", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSky},
    {"gf/model.dat", "07clowd", Names::kOne, 0, -1, 128, 64, LAG_BGRA8_LZSS, PaintClouds},
    {"gf/model.dat", "07moon", Names::kOne, 0, -1, 128, 128, LAG_BGRA32F, PaintMoon},
    {"gf/model.dat", "07star", Names::kOne, 0, -1, 16, 16, LAG_BGRA16, PaintStar},
    {"gf/model.dat", "08seal", Names::kOne, 0, -1, 256, 256, LAG_BGRA8_LZSS, PaintSeal},
    {"gf/model.dat", "08block", Names::kOne, 0, -1, 64, 64, LAG_BGRA8, PaintBlock},
    {"gf/model.dat", "08seal2", Names::kOne, 0, -1, 128, 128, LAG_BGRA32F_LZSS, PaintSeal},
    // Named by the stage 5 model's materials (tex\05Floor.BMP and so on).
    {"gf/model.dat", "05floor", Names::kOne, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintFloor},
    {"gf/model.dat", "05wall", Names::kOne, 0, -1, 128, 128, LAG_ARGB4444, PaintWall},
    {"gf/model.dat", "05pillar", Names::kOne, 0, -1, 64, 128, LAG_BGRA8_LZSS, PaintPillar},

    // Pim's satellites cut (0, 0, 63, 63) from body frames: 64 x 64 holds it.
    {kFighterPack, "mdl%02d", Names::kBody, 0, 0, 64, 64, LAG_BGRA8_LZSS, PaintBodyFrame},
    {kFighterPack, "mdl%02d", Names::kBody, 0, 1, 64, 64, LAG_ARGB4444_LZSS, PaintBodyFrame},
    {kFighterPack, "%s%02d", Names::kAction, 0, -1, 128, 128, LAG_BGRA8_LZSS, PaintActionFrame},
    {kFighterPack, "item", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintItem},
    {kFighterPack, "ring", Names::kOne, 0, -1, 512, 512, LAG_BGRA8_LZSS, PaintRing},
};

std::string Format(const char* pattern, const char* s, int n) {
  char buffer[64];
  if (s)
    std::snprintf(buffer, sizeof buffer, pattern, s, n);
  else
    std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

// The jobs of one row within a pack (fighter and colour for fighter packs).
std::vector<Job> JobsOf(const PictureRow& row, const Fighter* packFighter, int colour) {
  std::vector<Job> jobs;
  auto add = [&](std::string name, int number, const Fighter* f) {
    Job j;
    j.entry = std::move(name);
    j.number = number;
    j.fighter = f;
    j.colour = colour;
    jobs.push_back(std::move(j));
  };
  switch (row.names) {
    case Names::kOne: add(row.name, 0, packFighter); break;
    case Names::kNumbered:
      for (int i = 0; i < row.count; ++i) add(Format(row.name, nullptr, i), i, nullptr);
      break;
    case Names::kEachFighter:
      for (const Fighter& f : kFighters) add(Format(row.name, f.key, 0), 0, &f);
      break;
    case Names::kGallery:
      for (const Fighter& f : kFighters)
        if (f.lastPage >= 0) add(Format(row.name, f.key, 0), 0, &f);
      break;
    case Names::kPages:
      for (const Fighter& f : kFighters)
        for (int p = 0; p <= f.lastPage; ++p) add(Format(row.name, f.key, p), p, &f);
      break;
    case Names::kBody:
      for (int i = 0; i < packFighter->bodyFrames; ++i) add(Format(row.name, nullptr, i), i, packFighter);
      break;
    case Names::kAction:
      for (int i = 0; i < packFighter->actionFrames; ++i)
        add(Format(row.name, packFighter->actionPrefix, i), i, packFighter);
      break;
  }
  return jobs;
}

LagWriteEntry Paint(const PictureRow& row, const Job& job) {
  Canvas canvas(int(row.width), int(row.height));
  row.paint(canvas, job);
  LagWriteEntry e;
  e.name = job.entry;
  e.width = row.width;
  e.height = row.height;
  e.format = row.format;
  e.argb = canvas.TakePixels();
  return e;
}

// One file of the set: its entries are made by any thread, in any order, into
// their slots; the thread that makes the last one writes the file.
struct Output {
  enum Kind { kPictures, kSounds, kText };
  std::string path;  // under the set's folder
  Kind kind = kPictures;
  std::vector<std::vector<uint8_t>> pictures;  // encoded entries, pack order
  std::vector<LsdWriteEntry> sounds;
  std::string text;
  std::atomic<bool> bad{false};  // an entry that cannot be encoded
  std::atomic<size_t> left{0};   // entries not made yet
};

struct Task {
  Output* out = nullptr;
  size_t slot = 0;
  uint64_t cost = 0;  // a rough guess, so that the long ones start first
  const PictureRow* row = nullptr;
  Job job;
  int number = 0;  // sound entries
};

void AddPictures(std::vector<Task>* tasks, Output* out, const Fighter* fighter, int colour) {
  const bool fighterPack = fighter != nullptr;
  for (const PictureRow& row : kPictures) {
    if (fighterPack ? std::string(row.pack) != kFighterPack : out->path != row.pack) continue;
    if (fighterPack && row.colour >= 0 && row.colour != colour) continue;
    if (fighterPack && row.names == Names::kAction && !fighter->actionPrefix) continue;
    for (Job& job : JobsOf(row, fighter, colour)) {
      Task t;
      t.out = out;
      t.slot = out->pictures.size();
      t.cost = uint64_t(row.width) * row.height * (IsLagFormatCompressed(row.format) ? 2 : 1);
      t.row = &row;
      t.job = std::move(job);
      tasks->push_back(std::move(t));
      out->pictures.emplace_back();
    }
  }
}

void AddSounds(std::vector<Task>* tasks, Output* out, int count, uint64_t cost) {
  for (int n = 0; n < count; ++n) {
    Task t;
    t.out = out;
    t.slot = size_t(n);
    t.cost = cost;
    t.number = n;
    tasks->push_back(std::move(t));
  }
  out->sounds.resize(size_t(count));
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

}  // namespace

const Fighter* FighterById(int id) { return id >= 1 && id <= 8 ? &kFighters[id - 1] : nullptr; }

Colour FighterColour(const Fighter& f, int colour, float value) {
  if (colour == 0) return Hsv(f.hue, 0.8f, value);
  return Hsv(f.hue + 40.0f, 0.45f, value < 0.85f ? value + 0.15f : 1.0f);
}

namespace {

struct Run {
  std::string dir;
  FILE* progress = nullptr;  // a terminal, or null
  std::mutex mutex;          // the two below and the messages
  bool ok = true;
  size_t written = 0, files = 0;
};

bool WriteOutput(const std::string& dir, Output& out) {
  const std::string path = dir + "/" + out.path;
  switch (out.kind) {
    case Output::kPictures: return !out.bad && WriteEncodedLagPack(path, out.pictures);
    case Output::kSounds: return WriteLsdPack(path, out.sounds);
    default: return WriteTextFile(path, out.text);
  }
}

void RunTask(Run& run, Task& t) {
  Output& out = *t.out;
  if (t.row) {
    if (!EncodeLagEntry(Paint(*t.row, t.job), &out.pictures[t.slot])) out.bad = true;
  } else if (out.kind == Output::kSounds) {
    out.sounds[t.slot] = out.path == "bgm.dat" ? MusicEntry(t.number) : SoundEffectEntry(t.number);
  } else {
    out.text = StageModelText();
  }
  if (--out.left > 0) return;
  const bool ok = WriteOutput(run.dir, out);
  // Written files need their entries no longer.
  out.pictures = {};
  out.sounds = {};
  std::lock_guard<std::mutex> lock(run.mutex);
  ++run.written;
  if (!ok) {
    std::fprintf(stderr, "velkyra-packs: cannot write %s/%s\n", run.dir.c_str(), out.path.c_str());
    run.ok = false;
  } else if (run.progress) {
    std::fprintf(run.progress, "velkyra-packs: [%2zu/%zu] %s\n", run.written, run.files, out.path.c_str());
    std::fflush(run.progress);
  }
}

}  // namespace

}  // namespace standin

int RunStandin(const std::string& dir, bool showProgress) {
  using namespace standin;
  if (dir.empty() || !MakeFolder(dir) || !MakeFolder(dir + "/gf")) {
    std::fprintf(stderr, "velkyra-packs: cannot make the folder %s/gf\n", dir.c_str());
    return 1;
  }
  if (!OpenFonts()) std::fprintf(stderr, "velkyra-packs: IPAGothic not found, writing with built-in letters\n");

  // Every file of the set and the entries it is made of.
  std::deque<Output> outputs;
  std::vector<Task> tasks;
  for (const char* pack : {"gf/system.dat", "gf/animation.dat", "gf/extra.dat", "gf/model.dat"}) {
    outputs.emplace_back().path = pack;
    AddPictures(&tasks, &outputs.back(), nullptr, 0);
  }
  for (int id = 1; id <= 8; ++id)
    for (int colour = 0; colour < 2; ++colour) {
      char pack[32];
      std::snprintf(pack, sizeof pack, "gf/mdl_%d%d.dat", id, colour + 1);
      outputs.emplace_back().path = pack;
      AddPictures(&tasks, &outputs.back(), FighterById(id), colour);
    }
  Output& model = outputs.emplace_back();
  model.path = "gf/model2.dat";
  model.kind = Output::kText;
  tasks.push_back(Task{&model, 0, 0, nullptr, Job{}, 0});
  // Costs in the pictures' pixel counts: a second of sound costs about as
  // much as a 512 x 512 picture.
  Output& music = outputs.emplace_back();
  music.path = "bgm.dat";
  music.kind = Output::kSounds;
  AddSounds(&tasks, &music, MusicCount(), 512 * 512 * 4);
  Output& effects = outputs.emplace_back();
  effects.path = "se.dat";
  effects.kind = Output::kSounds;
  AddSounds(&tasks, &effects, SoundEffectCount(), 512 * 512 / 2);
  for (const Task& t : tasks) ++t.out->left;

  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& x, const Task& y) { return x.cost > y.cost; });
  Run run;
  run.dir = dir;
  run.files = outputs.size();
  if (showProgress) run.progress = isatty(STDERR_FILENO) ? stderr : isatty(STDOUT_FILENO) ? stdout : nullptr;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < tasks.size();) RunTask(run, tasks[k]);
  };
  const size_t threads = std::min<size_t>(tasks.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (size_t k = 1; k < threads; ++k) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  CloseFonts();
  return run.ok ? 0 : 1;
}

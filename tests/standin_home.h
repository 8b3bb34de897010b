// The stand-in data set in a test's own program folder. Under CTest the set
// is written once a run (the standin_set fixture; VELKYRA_STANDIN_SET names
// its folder) and every file of it is linked into the folder, which stays
// the test's own for what it writes; run by hand, a test writes the set itself.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace standin_home {

// The fixture's folder, or empty when the test runs without it.
inline std::filesystem::path SharedSet() {
  const char* shared = getenv("VELKYRA_STANDIN_SET");
  if (!shared || !*shared || !std::filesystem::exists(std::filesystem::path(shared) / "gf" / "system.dat")) return {};
  return shared;
}

// Links every file of the set into home, which gets its folders; false on failure.
inline bool LinkSet(const std::filesystem::path& set, const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(set, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path to = home / fs::relative(it->path(), set);
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::remove(to, ec);
    if (!ec) fs::create_symlink(it->path(), to, ec);
  }
  return !ec;
}

// The set in home: linked from the fixture, else written by velkyra-packs.
inline bool Provide(const std::filesystem::path& home) {
  const std::filesystem::path shared = SharedSet();
  if (!shared.empty()) return LinkSet(shared, home);
  const std::string cmd = "'" VELKYRA_BIN_DIR "/velkyra-packs' standin '" + home.string() + "' >/dev/null";
  return system(cmd.c_str()) == 0;
}

}  // namespace standin_home

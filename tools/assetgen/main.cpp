// ronda_assetgen: writes the game's generated art and sound.
//
//   ronda_assetgen <group|all> <out dir> [--bold-font F] [--regular-font F]
//                  [--preview DIR] [--stats] [--stamp FILE]
//   ronda_assetgen analyse <file.wav>...
//
// Output is deterministic: the same inputs give the same bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetgen/context.h"

// Command-line driver that runs one or all of the art and sound groups, or prints measurements of
// existing WAV files. Options fill a Context, fonts are loaded next, and then the chosen group
// functions write their output through the Context methods defined here. Those methods record each
// name and raise a failed flag instead of stopping, so one run reports as many write errors as it
// can. At the end the flag decides the exit code and whether the stamp is written.
extern "C" int stbi_write_png_compression_level;

namespace gen {

// The name carries no extension and may contain folders, which are created as needed. It is
// recorded even when saving fails; that does no harm to the stamp, since main skips the stamp once
// failed is set.
void Context::Png(const std::string& name, const Canvas& c) {
  std::filesystem::path p = std::filesystem::path(root) / (name + ".png");
  std::filesystem::create_directories(p.parent_path());
  if (!c.SavePng(p.string())) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
    failed = true;
  }
  written.push_back(name);
}

void Context::Jpg(const std::string& name, const Canvas& c, int quality) {
  std::filesystem::path p = std::filesystem::path(root) / (name + ".jpg");
  std::filesystem::create_directories(p.parent_path());
  if (!c.SaveJpg(p.string(), quality)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
    failed = true;
  }
  written.push_back(name);
}

void Context::Wav(const std::string& name, const Buffer& mono) {
  std::filesystem::path p = std::filesystem::path(root) / (name + ".wav");
  std::filesystem::create_directories(p.parent_path());
  if (!WriteWav(p.string(), mono)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
    failed = true;
  }
  if (stats) {
    SoundStats s = Analyse(mono);
    std::printf(
        "%-36s %5.2fs peak %.2f rms %.3f dominant %6.0f Hz centroid %6.0f Hz loop-jump %.3f\n",
        name.c_str(), s.seconds, s.peak, s.rms, s.dominantHz, s.centroidHz, s.loopJump);
  }
  written.push_back(name);
}

void Context::Wav(const std::string& name, const Stereo& st) {
  std::filesystem::path p = std::filesystem::path(root) / (name + ".wav");
  std::filesystem::create_directories(p.parent_path());
  if (!WriteWav(p.string(), st)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
    failed = true;
  }
  if (stats) {
    // Only the left channel is measured, so differences on the right do not show in these numbers.
    SoundStats s = Analyse(st.l);
    std::printf(
        "%-36s %5.2fs peak %.2f rms %.3f dominant %6.0f Hz centroid %6.0f Hz loop-jump %.3f "
        "(stereo)\n",
        name.c_str(), s.seconds, s.peak, s.rms, s.dominantHz, s.centroidHz, s.loopJump);
  }
  written.push_back(name);
}

// Arranges the items in a grid for viewing, and does nothing without a preview folder. Columns
// must be above zero, as it is used as a divisor. Sheets are not added to written, so the stamp
// does not list them.
void Context::Sheet(const std::string& file, const std::vector<Canvas>& items, int columns,
                    int cell) {
  if (preview.empty() || items.empty()) return;
  // Rounds up so that a partly filled last row gets space: 36 items in 8 columns give 43 / 8 = 5
  // rows.
  int rows = int((items.size() + size_t(columns) - 1) / size_t(columns));
  Canvas sheet(columns * cell, rows * cell, Hex("#808890"));
  for (size_t i = 0; i < items.size(); ++i) {
    int cx = int(i % size_t(columns)) * cell, cy = int(i / size_t(columns)) * cell;
    // Checker behind each cell shows transparency.
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x)
        sheet.at(cx + x, cy + y) = ((x / 8 + y / 8) % 2) ? Hex("#9aa0a8") : Hex("#c8ccd2");
    // Fits the longer side into the cell with a 2 px margin and keeps the proportions. In a 128 px
    // cell, a 512 × 128 strip becomes 124 × 31 and is centred; a 16 × 64 picture is enlarged to 31
    // × 124.
    float s = float(cell - 4) / float(std::max(items[i].width(), items[i].height()));
    float w = float(items[i].width()) * s, h = float(items[i].height()) * s;
    float x0 = float(cx) + (float(cell) - w) / 2, y0 = float(cy) + (float(cell) - h) / 2;
    sheet.DrawScaled(items[i], x0, y0, x0 + w, y0 + h);
  }
  std::filesystem::create_directories(preview);
  sheet.SavePng((std::filesystem::path(preview) / file).string());
}

}  // namespace gen

namespace {

struct Group {
  const char* name;
  void (*fn)(gen::Context&);
};

// With "all", the groups run in this order, which is also the order of names in the stamp.
const Group kGroups[] = {
    {"liveries", gen::GenerateLiveries}, {"ui", gen::GenerateUi},
    {"stickers", gen::GenerateStickers}, {"people", gen::GeneratePeople},
    {"world", gen::GenerateWorld},       {"sirens", gen::GenerateSirens},
    {"effects", gen::GenerateEffects},   {"music", gen::GenerateMusic},
};

int Analyse(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector and is caught by the size
    // check below.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (b.size() < 44) {
      std::fprintf(stderr, "%s: not a WAV\n", argv[i]);
      continue;
    }
    int channels = b[22] | (b[23] << 8);
    gen::Buffer mono;
    // Takes the first channel of each frame, reading 16-bit little-endian samples from byte 44 on.
    // In stereo, p moves 4 bytes at a time, so the right channel is passed over; an incomplete
    // last frame is left out.
    for (size_t p = 44; p + 2 * size_t(channels) <= b.size(); p += 2 * size_t(channels))
      mono.push_back(float(int16_t(b[p] | (b[p + 1] << 8))) / 32768.0f);
    gen::SoundStats s = gen::Analyse(mono);
    std::printf("%s: %.2fs peak %.2f rms %.3f dominant %.0f Hz centroid %.0f Hz\n", argv[i],
                s.seconds, s.peak, s.rms, s.dominantHz, s.centroidHz);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before the argument count check, because this mode takes files instead of an output
  // folder.
  if (argc >= 2 && std::strcmp(argv[1], "analyse") == 0) return Analyse(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s <group|all> <out dir> [--bold-font F] [--regular-font F] "
                 "[--preview DIR] [--stats] [--stamp FILE]\n",
                 argv[0]);
    return 2;
  }
  stbi_write_png_compression_level = 3;  // much faster than the default 8, a little larger
  gen::Context ctx;
  std::string group = argv[1];
  ctx.root = argv[2];
  std::string bold, regular, stamp;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // Advances i past the value so the loop does not read it as an option. An option at the very
    // end yields an empty string, which counts as not given.
    auto value = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--bold-font")
      bold = value();
    else if (a == "--regular-font")
      regular = value();
    else if (a == "--preview")
      ctx.preview = value();
    else if (a == "--stats")
      ctx.stats = true;
    else if (a == "--stamp")
      stamp = value();
  }
  // A font that fails to load only gives a warning; the run goes on and the exit code is
  // unaffected.
  if (!bold.empty() && !gen::BoldFont().Load(bold))
    std::fprintf(stderr, "assetgen: no font %s\n", bold.c_str());
  if (!regular.empty() && !gen::RegularFont().Load(regular))
    std::fprintf(stderr, "assetgen: no font %s\n", regular.c_str());
  // Falls back to the bold file for regular text. This must come before the groups run, since they
  // may draw text.
  if (!gen::RegularFont().ok() && gen::BoldFont().ok()) gen::RegularFont().Load(bold);

  bool found = false;
  for (const Group& g : kGroups) {
    if (group != "all" && group != g.name) continue;
    found = true;
    g.fn(ctx);
  }
  if (!found) {
    std::fprintf(stderr, "assetgen: unknown group %s\n", group.c_str());
    return 2;
  }
  // Leaving here on failure means a stamp is written only after a run without recorded write
  // errors.
  if (ctx.failed) return 1;
  if (!stamp.empty()) {
    std::ofstream out(stamp);
    for (const std::string& n : ctx.written) out << n << "\n";
  }
  return 0;
}

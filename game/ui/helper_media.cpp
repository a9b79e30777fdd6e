// Media import: the gallery picker's answer turned into the game's stored
// picture and sound files, and the loaders that read them back.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/kits/gallery/gallery_picker.h"
#include "engine/render/texture.h"
#include "engine/render/texture_resources.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"
#include "game/ui/helper.h"

namespace ronda {

namespace fs = std::filesystem;

namespace {

struct PickState {
  bool answered = false;
  std::string path;
};

// Returning false lets a failing step store its reason and leave in one statement. A null `why` is
// allowed, and DecodeFile and SaveCustomLivery rely on that.
bool Why(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// The checks run before the read, so a file over the limit is never loaded into memory. `bytes` is
// written only on success.
bool ReadPicked(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
  std::error_code ec;
  // The error_code overload reports trouble as false instead of throwing, so a folder or an
  // unreachable path also ends here.
  if (!fs::is_regular_file(path, ec)) return Why(why, "no such file");
  uintmax_t size = fs::file_size(path, ec);
  // Must come before the size test: on failure file_size returns the largest uintmax_t, which
  // would be reported as "file too large".
  if (ec) return Why(why, ec.message());
  if (size > Helper::kMaxImportBytes) return Why(why, "file too large");
  std::string data;
  if (!ReadFile(path, data)) return Why(why, "cannot read the file");
  bytes.assign(data.begin(), data.end());
  return true;
}

bool EnsureFolder(const std::string& folderName, std::string* why) {
  std::error_code ec;
  fs::create_directories(AppPaths::DataDir() + "/" + folderName + "/", ec);
  // `ec` is tested rather than the return value, because create_directories also returns false
  // when the folder is already there.
  if (ec) return Why(why, ec.message());
  return true;
}

std::shared_ptr<Texture> TextureOf(const ImageData& img) {
  auto tex = Texture::FromImageRows(img.width, img.height, img.pixels.data());
  if (tex) tex->SetFilterMode(FilterMode::Bilinear);
  return tex;
}

// Reading back goes through the same size limit as importing, so a stored file above
// kMaxImportBytes gives null, as does one that cannot be decoded.
std::shared_ptr<Texture> DecodeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadPicked(path, bytes, nullptr)) return nullptr;
  return Helper::LoadLiveryFromBytes(bytes);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Little-endian: bytes 44 AC 00 00 (hex) give 0xAC44 = 44100. The caller must make sure that at +
// 3 is inside the buffer. Each byte is widened to uint32_t first, since shifting a promoted int by
// 24 could reach the sign bit.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}

// Opens the picker once the frame has ended; hands the answer to `done`.
Routine PickRoutine(MediaKind kind, std::string title, std::string mediaType,
                    std::function<void(const std::string&)> done) {
  // The parameters are taken by value because this routine goes on running after the import call
  // that started it has returned.
  co_await WaitForEndOfFrame{};
  if (Helper::isUploading) co_return;  // two taps in one frame: the first one runs
  // Shared between the routine and the picker's callback, so an answer that arrives after the
  // routine is gone still writes to live memory.
  auto state = std::make_shared<PickState>();
  GalleryPicker& picker = World::Current().Get<GalleryPicker>();
  // If Open returns false the routine ends before isUploading is raised, so the next import is not
  // blocked.
  if (!picker.Open({kind, title, mediaType}, [state](const std::string& p) {
        state->answered = true;
        state->path = p;
      }))
    co_return;
  // Stays up while the picker is open and turns other imports away. Nothing here lowers it: `done`
  // has to, and both import callbacks do so.
  Helper::isUploading = true;
  while (!state->answered) co_await NextFrame{};
  // Runs from the routine rather than inside the picker's callback, so decoding and writing happen
  // after the picker's call has returned.
  done(state->path);
}

}  // namespace

// Writers and loaders both build their paths here. `ext` carries its own dot. An import is found
// again only if its folder is the one the loader uses: "Textures" for liveries, "Images" for
// sprites, "Audios" for sirens.
std::string Helper::ImportedPath(const std::string& folderName, const std::string& saveName,
                                 const std::string& ext) {
  return AppPaths::DataDir() + "/" + folderName + "/" + saveName + ext;
}

// Bilinear resize to exactly w x h. An empty source or a size of zero or less gives an empty
// image, which StorePickedImage reports as "bad size".
ImageData Helper::ScaleTexture(const ImageData& source, int w, int h) {
  ImageData out;
  if (source.empty() || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.channels = source.channels;
  const int c = source.channels;
  out.pixels.assign(size_t(w) * size_t(h) * size_t(c), 0);
  // Clamping repeats the border pixels, so the neighbours asked for at -1 or one past the end stay
  // inside the buffer.
  auto at = [&](int x, int y, int k) -> float {
    x = std::clamp(x, 0, source.width - 1);
    y = std::clamp(y, 0, source.height - 1);
    return source.pixels[(size_t(y) * size_t(source.width) + size_t(x)) * size_t(c) + size_t(k)];
  };
  for (int i = 0; i < w * h; ++i) {
    int x = i % w, y = i / w;
    // Maps the target pixel to a source position. Going from 4 pixels wide to 2, x = 1 gives 1 / 2
    // * 4 - 0.5 = 1.5, an even mix of columns 1 and 2; x = 0 gives -0.5, where both neighbours
    // clamp to column 0.
    float sx = float(x) / float(w) * float(source.width) - 0.5f;
    float sy = float(y) / float(h) * float(source.height) - 0.5f;
    // floor, not a plain cast: -0.5 must become -1 so that fx is 0.5. A cast would give 0 and a
    // negative weight.
    int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    float fx = sx - float(x0), fy = sy - float(y0);
    for (int k = 0; k < c; ++k) {
      float top = at(x0, y0, k) * (1 - fx) + at(x0 + 1, y0, k) * fx;
      float bottom = at(x0, y0 + 1, k) * (1 - fx) + at(x0 + 1, y0 + 1, k) * fx;
      // The weights add up to 1, so the blend stays between its four source values and fits a byte
      // after rounding.
      out.pixels[size_t(i) * size_t(c) + size_t(k)] =
          uint8_t(std::lround(top * (1 - fy) + bottom * fy));
    }
  }
  return out;
}

// Decoding and scaling come before the folder is made, so a rejected picture leaves nothing on
// disk. `why` is set on each failing path.
bool Helper::StorePickedImage(const std::string& path, const std::string& saveName, int resX,
                              int rexY, const std::string& folderName, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!ReadPicked(path, bytes, why)) return false;
  ImageData picked;
  std::string error;
  if (!DecodeImage(bytes.data(), bytes.size(), picked, &error))
    return Why(why, error.empty() ? "not a picture" : error);
  // Loaded at most kMaxPickedSize a side, as a phone's picker hands it over.
  int longest = std::max(picked.width, picked.height);
  if (longest > kMaxPickedSize) {
    // Both sides shrink by the same factor: a picture twice the limit long gets k = 0.5. The floor
    // of 1 keeps a very thin picture from rounding down to a side of 0, which ScaleTexture would
    // answer with an empty image.
    float k = float(kMaxPickedSize) / float(longest);
    picked = ScaleTexture(picked, std::max(1, int(picked.width * k)),
                          std::max(1, int(picked.height * k)));
  }
  // The proportions are not kept here: the picture is stretched to the size the caller asked for.
  ImageData scaled = ScaleTexture(picked, resX, rexY);
  if (scaled.empty()) return Why(why, "bad size");
  if (!EnsureFolder(folderName, why)) return false;
  if (!WriteJpg(ImportedPath(folderName, saveName, ".jpg"), scaled, 75, &error))
    return Why(why, error);
  return true;
}

bool Helper::StorePickedAudio(const std::string& path, const std::string& saveName,
                              const std::string& folderName, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!ReadPicked(path, bytes, why)) {
    Log::Warning("DIDN'T EXIST: " + path);
    return false;
  }
  AudioData sound;
  std::string error;
  if (!DecodeWav(bytes.data(), bytes.size(), sound, &error)) {
    Log::Warning("Audio import: " + error);
    return Why(why, error.empty() ? "not a WAV sound" : error);
  }
  // A WAV can decode properly and still hold no samples; it is refused before any folder or file
  // is made.
  if (sound.frames() == 0) return Why(why, "the sound is empty");
  // Stored as the engine hands samples over: value / 32768, then x 32767.
  for (int16_t& s : sound.samples) s = FloatToPcm16(Pcm16ToFloat(s));
  if (!EnsureFolder(folderName, why)) return false;
  if (!WriteWav(ImportedPath(folderName, saveName, ".wav"), sound, &error)) return Why(why, error);
  return true;
}

void Helper::ImportImage(Component& mono, const std::string& saveName, int resX, int rexY,
                         const std::string& folderName, std::function<void(bool)> callback) {
  // An early way out only. The flag goes up later, inside PickRoutine, which therefore tests it
  // again.
  if (isUploading) return;
  mono.StartRoutine(PickRoutine(
      MediaKind::Image, "Gambar berformat .jpg maks 512kb", "image/jpg",
      [=](const std::string& path) {
        // Lowered before the callback runs, so the callback may start another import straight
        // away.
        isUploading = false;
        std::string why;
        bool ok = !path.empty() && StorePickedImage(path, saveName, resX, rexY, folderName, &why);
        // An empty path means nothing was picked: the callback gets false, but no error is kept
        // and no warning is logged. `why` is kept only when a chosen file failed.
        lastImportError = ok || path.empty() ? std::string() : why;
        if (!path.empty() && !ok) Log::Warning("Picture not imported (" + why + "): " + path);
        if (callback) callback(ok);
      }));
}

void Helper::ImportAudio(Component& mono, const std::string& saveName,
                         const std::string& folderName, std::function<void(bool)> callback) {
  if (isUploading) return;
  mono.StartRoutine(PickRoutine(
      MediaKind::Audio, "Pilih file suara WAV", "audio/wav", [=](const std::string& path) {
        Log::Info("Audio path: " + path);
        isUploading = false;
        std::string why;
        bool ok = !path.empty() && StorePickedAudio(path, saveName, folderName, &why);
        lastImportError = ok || path.empty() ? std::string() : why;
        if (!path.empty() && !ok) Log::Warning("Sound not imported (" + why + "): " + path);
        if (callback) callback(ok);
      }));
}

std::shared_ptr<Texture> Helper::LoadLiveryFromBytes(const std::vector<uint8_t>& imgBytes) {
  ImageData img;
  if (imgBytes.empty() || !DecodeImage(imgBytes.data(), imgBytes.size(), img)) return nullptr;
  return TextureOf(img);
}

std::shared_ptr<Texture> Helper::LoadNonCustomLivery(const std::string& saveName) {
  return LoadTextureResource("Textures/" + saveName);
}

// Has no fallback: null tells the caller that there is no usable stored picture.
std::shared_ptr<Texture> Helper::LoadCustomLivery(const std::string& saveName) {
  std::string path = ImportedPath("Textures", saveName, ".jpg");
  return Exists(path) ? DecodeFile(path) : nullptr;
}

// A stored picture wins over the built-in one unless `resource` is set. Once the file exists its
// result is final, so one that fails to decode gives null and not the built-in livery.
std::shared_ptr<Texture> Helper::LoadLivery(const std::string& saveName, bool resource) {
  std::string path = ImportedPath("Textures", saveName, ".jpg");
  if (resource || !Exists(path)) return LoadNonCustomLivery(saveName);
  return DecodeFile(path);
}

std::shared_ptr<Texture> Helper::LoadSprite(const std::string& saveName) {
  std::string path = ImportedPath("Images", saveName, ".jpg");
  // Unlike LoadLivery, a stored file that cannot be decoded falls through to the built-in sprite.
  if (Exists(path))
    if (auto t = DecodeFile(path)) return t;
  return LoadTextureResource("Images/" + saveName);
}

// The bytes are written as given, with no decoding or scaling, under the name LoadLivery looks for
// when the folder is "Textures".
bool Helper::SaveCustomLivery(const std::vector<uint8_t>& imgData, const std::string& folderName,
                              const std::string& saveName) {
  if (!EnsureFolder(folderName, nullptr)) return false;
  std::string error;
  bool ok = WriteFileAtomic(
      ImportedPath(folderName, saveName, ".jpg"),
      std::string_view(reinterpret_cast<const char*>(imgData.data()), imgData.size()), &error);
  if (!ok) Log::Warning("Livery not saved: " + error);
  return ok;
}

bool Helper::ParseSirenWav(const std::vector<uint8_t>& b, AudioData& out) {
  if (b.size() < 13 || std::memcmp(b.data(), "RIFF", 4) != 0) {
    Log::Warning("[OpenWavParser.ByteArrayToAudioClip] Format not supported.");
    return false;
  }
  // The header fields must be inside the file before they are read.
  if (b.size() < 44) {
    Log::Warning("[OpenWavParser.ByteArrayToAudioClip] Format not supported.");
    return false;
  }
  // These offsets hold for a file whose "fmt " chunk comes first: its size is at 16 and its fields
  // start at 20.
  uint32_t fmtSize = Read32(b, 16);
  uint16_t format = Read16(b, 20);
  uint16_t channels = Read16(b, 22);
  uint32_t rate = Read32(b, 24);
  uint16_t bits = Read16(b, 34);
  if (format != 1) {
    Log::Warning("[OpenWavParser.ByteArrayToAudioClip] Compressed wav format not supported.");
    return false;
  }
  size_t dataAt = 0;
  // Searches byte by byte from the end of the format fields, so chunks before the samples are
  // passed over. With a 16-byte format the search starts at 36. The + 8 leaves room for the tag
  // and its size field.
  for (size_t i = size_t(20) + fmtSize; i + 8 <= b.size(); ++i)
    if (std::memcmp(b.data() + i, "data", 4) == 0) {
      dataAt = i;
      break;
    }
  // 0 can stand for "not found" because the search starts at 20 or later. Refusing zero channels
  // here also protects the modulo below.
  if (dataAt == 0 || channels == 0 || rate == 0 || bits != 16) {
    Log::Warning("[OpenWavParser.ByteArrayToAudioClip] Format not supported.");
    return false;
  }
  // A data size beyond the end of the file reads only what is there.
  size_t dataSize = std::min<size_t>(Read32(b, dataAt + 4), b.size() - (dataAt + 8));
  size_t count = dataSize / 2;
  // Keeps whole frames only: 15 bytes make 7 samples, and in stereo the last one is dropped to
  // leave 6.
  count -= count % channels;
  out.channels = channels;
  out.sampleRate = int(rate);
  out.samples.resize(count);
  // The cast restores the sign: bytes FF FF read as 65535 and become -1.
  for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t(Read16(b, dataAt + 8 + 2 * i));
  return true;
}

// The built-in clip is used when asked for or when no file is stored. A stored file that cannot be
// read or parsed gives null instead.
AudioClipPtr Helper::LoadSiren(const std::string& saveName, bool resource) {
  std::string path = ImportedPath("Audios", saveName, ".wav");
  if (resource || !Exists(path)) return AudioClip::Load("Audios/" + saveName);
  std::string data;
  if (!ReadFile(path, data)) return nullptr;
  AudioData sound;
  if (!ParseSirenWav(std::vector<uint8_t>(data.begin(), data.end()), sound)) return nullptr;
  return AudioClip::FromAudioData(saveName, std::move(sound));
}

}  // namespace ronda

/*
 * Measures and renders text with SDL_ttf for the whole process, out of one shared Library that is
 * built on first use. A request looks in its cache first, and only a miss reaches Open, which
 * finds an open font, sets an old one to a new size or opens another. Cached widths and runs are
 * keyed by face, requested size and text. Close drops fonts, caches and failure marks together, so
 * a new folder starts afresh. Nothing here locks, so calls must not overlap between threads.
 */
#include "toolkit/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include "engine/Debug.h"

namespace toolkit {

namespace {

const char* const kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// The two caches shrink differently: runs leave one at a time from the least recently used end,
// while the widths are all dropped at once when full.
constexpr std::size_t kMaxCachedRuns = 1024;
constexpr std::size_t kMaxCachedWidths = 8192;

struct RunKey {
    int face;
    int size;
    std::string text;
    bool operator==(const RunKey&) const = default;
};
// Different keys may share a hash, which costs only a longer lookup, since equality compares face,
// size and text.
struct RunKeyHash {
    std::size_t operator()(const RunKey& k) const {
        return std::hash<std::string>()(k.text) ^ (static_cast<std::size_t>(k.face) << 20) ^
               (static_cast<std::size_t>(k.size) << 8);
    }
};

struct OpenFont {
    int size;
    TTF_Font* font;
};

struct Library {
    std::string folder = "/usr/share/fonts/truetype/dejavu";
    bool ttfReady = false;
    // Set when a face cannot be opened, so that later requests neither try the file nor log again
    // until Close clears the marks.
    bool faceFailed[4] = {false, false, false, false};
    // Per face, its open fonts, the most recently used first.
    std::list<OpenFont> fonts[4];
    std::unordered_map<RunKey, int, RunKeyHash> widths;
    // Least recently used runs at the back.
    std::list<std::pair<RunKey, engine::TexturePtr>> runs;
    // Points into runs. List iterators survive splicing and insertion, so an index entry has to go
    // only when its own run does.
    std::unordered_map<RunKey, std::list<std::pair<RunKey, engine::TexturePtr>>::iterator,
                       RunKeyHash>
        runIndex;
    std::size_t runBytes = 0;
    std::size_t maxOpenSizes = FontLibrary::kMaxOpenSizesPerFace;

    ~Library() { Close(); }
    // Leaves ttfReady, the folder and the size limit as they are, so SDL_ttf is not started a
    // second time.
    void Close() {
        for (std::list<OpenFont>& faceFonts : fonts) {
            for (const OpenFont& open : faceFonts)
                TTF_CloseFont(open.font);
            faceFonts.clear();
        }
        widths.clear();
        runs.clear();
        runIndex.clear();
        runBytes = 0;
        for (bool& failed : faceFailed)
            failed = false;
    }
};

std::size_t RunBytes(const engine::Texture& run) {
    return run.pitch() * static_cast<std::size_t>(run.height());
}

Library& Lib() {
    static Library library;
    return library;
}

// A font of the face at the size: one open at it already, else the face's
// least recently used font set to it once the face has all it may keep open.
TTF_Font* Open(FontLibrary::Face face, int pixelSize) {
    Library& lib = Lib();
    // The open fonts are listed by the clamped size: 0 is opened as 1 and 600 as 512.
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const int index = static_cast<int>(face);
    std::list<OpenFont>& open = lib.fonts[index];
    for (auto it = open.begin(); it != open.end(); ++it)
        if (it->size == size) {
            open.splice(open.begin(), open, it);
            return it->font;
        }
    // Checked after the search, so sizes opened before a failure still work.
    if (lib.faceFailed[index])
        return nullptr;
    // The limit counts as at least 1, so back() has an element even when it was set to 0. With 12
    // fonts open at a limit of 12, a thirteenth size takes over the last font. If SDL_ttf cannot
    // set the size, a new font is opened past the limit. A font pointer is therefore for immediate
    // use: a later Open may change its size.
    if (open.size() >= std::max<std::size_t>(lib.maxOpenSizes, 1) &&
        TTF_SetFontSize(open.back().font, size) == 0) {
        open.back().size = size;
        open.splice(open.begin(), open, std::prev(open.end()));
        return open.front().font;
    }
    if (!lib.ttfReady) {
        if (TTF_Init() != 0) {
            engine::Debug::LogError(std::string("Fonts: cannot start SDL_ttf: ") + TTF_GetError());
            // SDL_ttf serves every face, so its failure marks all four and is logged once.
            for (bool& failed : lib.faceFailed)
                failed = true;
            return nullptr;
        }
        lib.ttfReady = true;
    }
    const std::string path = lib.folder + "/" + kFaceFiles[index];
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) {
        engine::Debug::LogError("Fonts: cannot open " + path + ": " + TTF_GetError());
        lib.faceFailed[index] = true;
        return nullptr;
    }
    open.push_front({size, font});
    return font;
}

}  // namespace

void FontLibrary::set_fontFolder(std::string folder) {
    Lib().Close();
    Lib().folder = std::move(folder);
}

const std::string& FontLibrary::fontFolder() {
    return Lib().folder;
}

void FontLibrary::CloseAll() {
    Lib().Close();
}

bool FontLibrary::Available(Face face, int pixelSize) {
    return Open(face, pixelSize) != nullptr;
}

FontLibrary::Metrics FontLibrary::MetricsOf(Face face, int pixelSize) {
    TTF_Font* font = Open(face, pixelSize);
    // Without a font, a size of 20 gives an ascent and line skip of 20, so lines still take up
    // height.
    if (font == nullptr)
        return {pixelSize, 0, pixelSize};
    return {TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int FontLibrary::MeasureWidth(Face face, int pixelSize, const std::string& utf8) {
    if (utf8.empty())
        return 0;
    Library& lib = Lib();
    RunKey key{static_cast<int>(face), pixelSize, utf8};
    if (auto it = lib.widths.find(key); it != lib.widths.end())
        return it->second;
    TTF_Font* font = Open(face, pixelSize);
    int width = 0;
    int height = 0;
    // A failed measurement is cached as 0 too, and stays so until the widths are cleared.
    if (font == nullptr || TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0)
        width = 0;
    if (lib.widths.size() >= kMaxCachedWidths)
        lib.widths.clear();
    lib.widths.emplace(std::move(key), width);
    return width;
}

engine::TexturePtr FontLibrary::RenderRun(Face face, int pixelSize, const std::string& utf8) {
    if (utf8.empty())
        return nullptr;
    Library& lib = Lib();
    RunKey key{static_cast<int>(face), pixelSize, utf8};
    if (auto it = lib.runIndex.find(key); it != lib.runIndex.end()) {
        lib.runs.splice(lib.runs.begin(), lib.runs, it->second);
        return it->second->second;
    }
    TTF_Font* font = Open(face, pixelSize);
    if (font == nullptr)
        return nullptr;
    // Failures from here on return null without being cached, so the next request tries again.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr)
        return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr)
        return nullptr;
    auto texture = std::make_shared<engine::Texture>(rgba->w, rgba->h);
    // Rows are copied one by one because the surface and the texture may have different pitches.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->data() + static_cast<std::size_t>(y) * texture->pitch(),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    texture->pitch());
    SDL_FreeSurface(rgba);
    // The key is copied here because the next line moves it into the index.
    lib.runs.emplace_front(key, texture);
    lib.runIndex[std::move(key)] = lib.runs.begin();
    lib.runBytes += RunBytes(*texture);
    // The run just made stays, however large.
    while (lib.runs.size() > 1 &&
           (lib.runs.size() > kMaxCachedRuns || lib.runBytes > FontLibrary::kMaxCachedRunBytes)) {
        // The run's size and key are read from the list node, so the node is removed last.
        lib.runBytes -= RunBytes(*lib.runs.back().second);
        lib.runIndex.erase(lib.runs.back().first);
        lib.runs.pop_back();
    }
    return texture;
}

std::size_t FontLibrary::CachedRunBytes() {
    return Lib().runBytes;
}

// Lowering the limit closes nothing by itself; it only decides what Open does at the next new
// size.
void FontLibrary::set_maxOpenSizesPerFace(std::size_t count) {
    Lib().maxOpenSizes = count;
}

std::size_t FontLibrary::maxOpenSizesPerFace() {
    return Lib().maxOpenSizes;
}

std::size_t FontLibrary::OpenFontCount() {
    std::size_t count = 0;
    for (const std::list<OpenFont>& faceFonts : Lib().fonts)
        count += faceFonts.size();
    return count;
}

}  // namespace toolkit

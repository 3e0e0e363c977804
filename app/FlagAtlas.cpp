#include "FlagAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/StringExtension.h"
#include "json/JsonText.h"
#include "engine/Debug.h"
#include "engine/LazyTexture.h"
#include "engine/Texture.h"

namespace {

constexpr int kStripes = 3;
constexpr int kTileWidth = 30;
constexpr int kTileHeight = 7 * kStripes;  // stripes of one height
constexpr int kColumns = 16;
constexpr int kHueSteps = 26;
// Hues closer than this look alike side by side.
constexpr int kLeastHueDistance = 4;

// A hue step picked from a letter and the stripe it colours.
int HueStep(char letter, int stripe) {
    const int step = (std::toupper(static_cast<unsigned char>(letter)) - 'A' + 7 * stripe) % kHueSteps;
    return step < 0 ? step + kHueSteps : step;
}

int HueDistance(int a, int b) {
    const int apart = std::abs(a - b) % kHueSteps;
    return std::min(apart, kHueSteps - apart);
}

engine::Color Saturated(int hueStep) {
    const float hue = static_cast<float>(hueStep) / kHueSteps;
    auto channel = [hue](float offset) {
        const float x = std::fabs(std::fmod(hue * 6.0f + offset, 6.0f) - 3.0f) - 1.0f;
        return std::clamp(x, 0.15f, 1.0f);
    };
    return {channel(0), channel(4), channel(2), 1};
}

// Three stripes from the code's letters (first, second, first again); a
// stripe whose hue would all but repeat its neighbour's turns half round the
// wheel, so that every flag shows its three stripes.
void PaintTile(engine::Texture& texture, int left, int top, const std::string& code) {
    const std::string letters = code + code;
    int previous = -kHueSteps;
    for (int stripe = 0; stripe < kStripes; ++stripe) {
        int step = HueStep(letters[static_cast<std::size_t>(stripe)], stripe);
        if (HueDistance(step, previous) < kLeastHueDistance)
            step = (step + kHueSteps / 2) % kHueSteps;
        previous = step;
        const engine::Color colour = Saturated(step);
        const int height = kTileHeight / kStripes;
        for (int y = stripe * height; y < (stripe + 1) * height; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                texture.SetPixel(left + x, top + y, colour);
    }
}

}  // namespace

std::shared_ptr<toolkit::SpriteAtlas> BuildFlagAtlas(const std::vector<std::string>& codes) {
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    if (codes.empty())
        return atlas;
    const int count = static_cast<int>(codes.size());
    const int rows = (count + kColumns - 1) / kColumns;
    // The sheet is painted when a flag is first shown and kept while one is.
    auto sheet = std::make_shared<engine::LazyTexture>([codes, rows] {
        auto texture = std::make_shared<engine::Texture>(kColumns * kTileWidth, rows * kTileHeight);
        texture->set_name("Flags");
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int at = static_cast<int>(i);
            if (!codes[i].empty())
                PaintTile(*texture, (at % kColumns) * kTileWidth, (at / kColumns) * kTileHeight,
                          codes[i]);
        }
        return texture;
    });
    for (int i = 0; i < count; ++i) {
        const std::string& code = codes[static_cast<std::size_t>(i)];
        if (code.empty())
            continue;
        const int left = (i % kColumns) * kTileWidth;
        const int top = (i / kColumns) * kTileHeight;
        // Sprite rectangles count y from the texture's bottom.
        const engine::Rect rect{static_cast<float>(left),
                                static_cast<float>(rows * kTileHeight - top - kTileHeight),
                                static_cast<float>(kTileWidth), static_cast<float>(kTileHeight)};
        for (const std::string& name :
             {StringExtension::ToLowerAscii(code), StringExtension::ToUpperAscii(code)})
            atlas->AddMadeOnDemand(name, [sheet, rect, name] {
                return toolkit::Sprite::Create(sheet->get(), rect, {}, name);
            });
    }
    return atlas;
}

std::vector<std::string> CountryCodesOf(const std::string& countriesJson) {
    std::vector<std::string> codes;
    try {
        const JsonDocument document = JsonText::Parse(countriesJson);
        for (JsonNode record : document.Root().Items())
            if (JsonNode code = record.Find("alpha2"); code.is_string())
                codes.emplace_back(code.String());
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Country list could not be read: ") + error.what());
    }
    return codes;
}

#include "FlagAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "core/StringExtension.h"
#include "json/JsonText.h"
#include "engine/Debug.h"
#include "engine/LazyTexture.h"
#include "engine/Texture.h"

namespace {

constexpr int kTileWidth = 30;
constexpr int kTileHeight = 20;
constexpr int kColumns = 16;
constexpr int kStripes = 3;

// A saturated colour picked from a letter and the stripe it colours.
engine::Color StripeColour(char letter, int stripe) {
    const int hueStep = (std::toupper(static_cast<unsigned char>(letter)) - 'A' + 7 * stripe) % 26;
    const float hue = static_cast<float>(hueStep < 0 ? hueStep + 26 : hueStep) / 26.0f;
    auto channel = [hue](float offset) {
        const float x = std::fabs(std::fmod(hue * 6.0f + offset, 6.0f) - 3.0f) - 1.0f;
        return std::clamp(x, 0.15f, 1.0f);
    };
    return {channel(0), channel(4), channel(2), 1};
}

void PaintTile(engine::Texture& texture, int left, int top, const std::string& code) {
    const std::string letters = code + code;  // two letters, three stripes
    for (int y = 0; y < kTileHeight; ++y) {
        const int stripe = y * kStripes / kTileHeight;
        const engine::Color colour =
            StripeColour(letters[static_cast<std::size_t>(stripe)], stripe);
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

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

// Shared stateless helpers: input validation, formats, URL fix-ups, digests,
// file names, rectangle geometry and random draws.
class Helper {
public:
    // Padding of a bounds in whole units on each side.
    struct Padding {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };

    // Shortening of values inside JSON text, for log lines.
    class StringHelper {
    public:
        // Replaces, at every occurrence of key, the text from the key up to
        // the next double quote by value; an occurrence without a closing
        // quote and everything after it stay as they are.
        static std::string ReplaceJsonValues(const std::string& source, std::string_view key,
                                             std::string_view value);
        // Index of the first double quote at or after start, -1 when none.
        static int GetCutRegionEndIndex(const std::string& text, int start);
        // Every index at which search occurs, overlapping ones included.
        static std::vector<int> GetAllIndexes(std::string_view source, std::string_view search);
    };

    static bool IsEmail(std::string_view text);
    static bool IsUserNameAllowed(std::string_view name);
    static bool IsPasswordAllowed(std::string_view password);

    // The engine's URL escape with spaces as "%20" instead of "+", for mailto links.
    static std::string MyEscapeURL(std::string_view text);

    // "#" and the rating with group separators; ">9,999" from 10000 on.
    static std::string FormatRating(int rating);
    // The composite format with {0} the prefix ("#" or ">") and {1} the number.
    static std::string FormatRating(std::string_view format, int rating);

    static std::string GetDataPath();
    static bool CheckIsUrlFormat(std::string_view text);
    // False for text that is empty after trimming, else whether the pattern
    // matches anywhere in the text. A pattern that does not compile is logged
    // and matches nothing.
    static bool CheckIsFormat(const std::string& pattern, std::string_view text);

    static std::string ScreenshotName(std::string_view platform, int width, int height);

    // The box around a rectangle's four world corners, optionally padded.
    static engine::Bounds GetRectTransformBounds(const std::array<engine::Vector3, 4>& worldCorners,
                                                 std::optional<Padding> padding = std::nullopt);
    // A rectangle of the given size (times its world scale) around its world
    // position, in screen units scaled by modifier.
    static engine::Rect RectTransformToScreenSpace(engine::Vector2 rectSize,
                                                   engine::Vector3 lossyScale,
                                                   engine::Vector3 worldPosition, float modifier);

    // A uniform integer in [min, max) other than except; the range must hold one.
    static int RandomExceptOne(int min, int max, int except);

    static std::string SecondsToMinutes(float seconds);
    static std::string FormatLocalPathToUrl(std::string_view path);
    static std::string FormatToHttpUrl(std::string_view path);
    static std::string FormatToHttpsUrl(std::string_view path);
    static std::string StreamingAssetPath();
    static std::string DataPathAsURL();
    static std::string Md5Sum(const std::vector<std::uint8_t>& bytes);
    static std::string CreateMD5(std::string_view text);
    static std::string ExtractDomainNameFromURL(std::string_view url);
    static std::string ConvertStringArrayToString(const std::vector<std::string>& items);
    // The symbol of the first installed region whose currency has this ISO
    // code (ignoring case); none, with an error line, when no region has it.
    static std::optional<std::string> GetCurrencySymbol(std::string_view isoCode);
    static bool RandomBool();
};

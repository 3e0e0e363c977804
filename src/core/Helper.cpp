/*
 * Checks user input, builds display texts, paths and URLs, and computes digests, boxes and random
 * draws. The validators drop one final line break first; IsEmail then splits the text at its first
 * "@" and has IsDotSeparated test each side run by run. Both MD5 functions end in Md5Hex, and
 * CheckIsUrlFormat is CheckIsFormat with a fixed pattern. Only the compiled user-name pattern
 * lives on between calls. A bad pattern, a failed digest and an unknown currency are logged and
 * answered through the return value.
 */
#include "core/Helper.h"

#include <langinfo.h>
#include <locale.h>
#include <openssl/evp.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/StringBuilderExtensions.h"
#include "core/StringExtension.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Url.h"
#include "engine/Utf8.h"

namespace {

// The validation patterns. The user-name one is matched as written; the
// password one is checked by hand because its length counts UTF-16 units,
// which a byte-wise regex cannot do.
constexpr const char* kUsernamePattern = "^[a-z][a-z0-9]{2,20}$";
[[maybe_unused]] constexpr const char* kPasswordPattern = "^.{6,48}$";

const std::regex& UsernameRegEx() {
    static const std::regex compiled(kUsernamePattern);
    return compiled;
}

// The validation patterns end in "$", which also matches before one final
// line break; strip that one break so the rest can be matched whole.
std::string_view WithoutFinalLineBreak(std::string_view text) {
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return text;
}

// Plain ranges do not depend on the C locale, and the bytes of a UTF-8 letter such as "é" fall
// outside them, so only ASCII passes.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsAtomCharacter(char c) {
    static constexpr std::string_view kSpecials = "!#$%&'*+/=?^_`{|}~-";
    return IsAsciiLetterOrDigit(c) || kSpecials.find(c) != std::string_view::npos;
}

// One or more dot-separated runs, each non-empty and made of allowed characters.
template <typename IsRunCharacter>
bool IsDotSeparated(std::string_view text, IsRunCharacter allowed, std::size_t minimumRuns) {
    std::size_t runs = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view run = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // A dot at the start or end, or two in a row, shows up as an empty run: for "a." the
        // second pass starts at index 2, where substr still yields an empty view. The test has to
        // come before allowed, because IsDomainLabel reads the front and back of its run.
        if (run.empty() || !allowed(run))
            return false;
        ++runs;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return runs >= minimumRuns;
}

bool IsAtomRun(std::string_view run) {
    for (char c : run)
        if (!IsAtomCharacter(c))
            return false;
    return true;
}

// Letters and digits, with hyphens only between them.
bool IsDomainLabel(std::string_view label) {
    if (label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label)
        if (!IsAsciiLetterOrDigit(c) && c != '-')
            return false;
    return true;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The high half of each byte comes first, so 0xAF gives "af" and the result has two digits per
// byte.
std::string Hex(const unsigned char* bytes, unsigned length, bool upper) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    const char* digits = upper ? kUpper : kLower;
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string Md5Hex(const void* data, std::size_t size, bool upper) {
    // Sized for the largest digest OpenSSL has; EVP_Digest sets length to the 16 bytes of MD5,
    // which become 32 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) {
        engine::Debug::LogError("MD5 digest failed");
        return {};
    }
    return Hex(digest, length, upper);
}

// Empty text is blank too, as the loop finds nothing to object to; CheckIsFormat relies on that.
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    return true;
}

}  // namespace

// --- StringHelper

std::string Helper::StringHelper::ReplaceJsonValues(const std::string& source, std::string_view key,
                                                    std::string_view value) {
    if (source.empty()) {
        engine::Debug::LogWarning("By some reason JSON replacement for key: <" + std::string(key) +
                                  "> to value: <" + std::string(value) +
                                  "> was requested for empty string! Returning...");
        return source;
    }
    if (key.empty())
        return source;
    // The cut starts at the key itself, so value has to repeat the key if it is to stay. With the
    // text {"u":"k=12"}, key k= and value k=*, the key is at 6 and the closing quote at 10; four
    // characters give way to three, the quote stays, and the search goes on at 9. A quote inside
    // the key would end the cut there.
    std::string text = source;
    int position = 0;
    while (true) {
        const int keyStart = StringBuilderExtensions::IndexOf(text, key, position);
        if (keyStart < 0)
            return text;
        const int cutEnd = GetCutRegionEndIndex(text, keyStart);
        if (cutEnd < 0)
            return text;
        text.replace(static_cast<std::size_t>(keyStart),
                     static_cast<std::size_t>(cutEnd - keyStart), value);
        // Go on after the inserted value, so a value that holds the key
        // cannot be replaced again and again.
        position = keyStart + static_cast<int>(value.size());
    }
}

int Helper::StringHelper::GetCutRegionEndIndex(const std::string& text, int start) {
    if (start < 0)
        return -1;
    const std::size_t at = text.find('"', static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::vector<int> Helper::StringHelper::GetAllIndexes(std::string_view source,
                                                     std::string_view search) {
    std::vector<int> indexes;
    if (search.empty())
        return indexes;
    // Stepping by one rather than by the length of search keeps overlaps: "aa" in "aaa" gives 0
    // and 1.
    for (std::size_t at = source.find(search); at != std::string_view::npos;
         at = source.find(search, at + 1))
        indexes.push_back(static_cast<int>(at));
    return indexes;
}

// --- validation

bool Helper::IsEmail(std::string_view text) {
    const std::string_view address = WithoutFinalLineBreak(text);
    // A second "@" lands in the domain part, where IsDomainLabel refuses it.
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    // The local part needs one run; the domain at least one label and a last one.
    return IsDotSeparated(local, IsAtomRun, 1) && IsDotSeparated(domain, IsDomainLabel, 2);
}

bool Helper::IsUserNameAllowed(std::string_view name) {
    if (name.empty())
        return false;
    const std::string_view body = WithoutFinalLineBreak(name);
    // One lower-case letter and 2 to 20 more letters or digits make 3 to 21 characters: "ab1"
    // passes, "a1" and "1ab" do not.
    return std::regex_match(body.begin(), body.end(), UsernameRegEx());
}

bool Helper::IsPasswordAllowed(std::string_view password) {
    if (password.empty())
        return false;
    const std::string_view body = WithoutFinalLineBreak(password);
    if (Contains(body, "\n"))
        return false;
    // Characters beyond U+FFFF take two units, so three of them already reach the minimum of 6.
    const std::size_t length = engine::Utf8::Utf16Length(body);
    return length >= 6 && length <= 48;
}

// --- formats

std::string Helper::MyEscapeURL(std::string_view text) {
    return StringExtension::ReplaceAll(engine::Url::Escape(text), "+", "%20");
}

std::string Helper::FormatRating(int rating) {
    return FormatRating("{0}{1}", rating);
}

std::string Helper::FormatRating(std::string_view format, int rating) {
    constexpr int kCap = 10000;
    const bool capped = rating >= kCap;
    const std::string prefix = capped ? ">" : "#";
    // 9999 reads "#9,999" and 10000 reads ">9,999": the number stops at kCap - 1 and only the
    // prefix tells the two apart.
    const std::string number = engine::Culture::FormatN0(capped ? kCap - 1 : rating);
    return engine::CompositeFormat(format, {prefix, number});
}

std::string Helper::GetDataPath() {
    return engine::Application::persistentDataPath();
}

bool Helper::CheckIsUrlFormat(std::string_view text) {
    // Scheme and path are optional but a dot is required, so "a.b" passes and "a" fails. Nothing
    // anchors the pattern, so a match inside longer text is enough.
    return CheckIsFormat(R"((http://)?([\w-]+\.)+[\w-]+(/[\w ./?%&=-]*)?)", text);
}

bool Helper::CheckIsFormat(const std::string& pattern, std::string_view text) {
    if (IsBlank(text))
        return false;
    try {
        const std::regex compiled(pattern);
        return std::regex_search(text.begin(), text.end(), compiled);
    } catch (const std::regex_error& error) {
        engine::Debug::LogError("CheckIsFormat: the pattern <" + pattern +
                                "> does not compile: " + error.what());
        return false;
    }
}

std::string Helper::ScreenshotName(std::string_view platform, int width, int height) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return engine::Application::persistentDataPath() + "/../screenshots/_" + std::string(platform) +
           "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

// --- geometry

engine::Bounds Helper::GetRectTransformBounds(const std::array<engine::Vector3, 4>& worldCorners,
                                              std::optional<Padding> padding) {
    // Starting at the first corner with no size matters: a box begun at the origin would take in
    // the origin as well.
    engine::Bounds bounds{worldCorners[0], engine::Vector3::zero()};
    for (std::size_t i = 1; i < worldCorners.size(); ++i)
        bounds.Encapsulate(worldCorners[i]);
    if (padding) {
        const engine::Vector3 centre = bounds.center;
        bounds.size =
            bounds.size + engine::Vector3(static_cast<float>(padding->left + padding->right),
                                          static_cast<float>(padding->top + padding->bottom), 0);
        bounds.center =
            centre + engine::Vector3(static_cast<float>(padding->right - padding->left),
                                     static_cast<float>(padding->top - padding->bottom), 0);
    }
    return bounds;
}

engine::Rect Helper::RectTransformToScreenSpace(engine::Vector2 rectSize,
                                                engine::Vector3 lossyScale,
                                                engine::Vector3 worldPosition, float modifier) {
    // worldPosition is taken as the middle of the rectangle. A 100 by 50 size with scale 2 at
    // (300, 200) and modifier 0.5 gives w 200 and h 100, hence a corner at (100, 75) and a size of
    // 100 by 50.
    const float w = rectSize.x * lossyScale.x;
    const float h = rectSize.y * lossyScale.y;
    return {(worldPosition.x - w / 2) * modifier, (worldPosition.y - h / 2) * modifier,
            w * modifier, h * modifier};
}

// --- random

int Helper::RandomExceptOne(int min, int max, int except) {
    // A range without another value would never end the draw.
    if (max - min < 1 || (max - min == 1 && min == except)) {
        engine::Debug::LogError("RandomExceptOne: [" + std::to_string(min) + ", " +
                                std::to_string(max) + ") holds no value other than " +
                                std::to_string(except));
        return min;
    }
    int drawn = engine::Random::Range(min, max);
    // Drawing again keeps the remaining values equally likely, while moving except on to a
    // neighbour would favour that neighbour.
    while (drawn == except)
        drawn = engine::Random::Range(min, max);
    return drawn;
}

bool Helper::RandomBool() {
    return engine::Random::value() > 0.5f;
}

// --- helpers without callers in the client

std::string Helper::SecondsToMinutes(float seconds) {
    // The fraction is cut off before the split and the sign is written apart, so -75.9 becomes 75
    // and then "-01:15".
    const long long whole = static_cast<long long>(std::fabs(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", seconds < 0 ? "-" : "", (whole / 60) % 60,
                  whole % 60);
    return text;
}

std::string Helper::FormatLocalPathToUrl(std::string_view path) {
    return std::string(path);
}

std::string Helper::FormatToHttpUrl(std::string_view path) {
    std::string url(path);
    if (Contains(url, "http"))
        return url;
    if (const std::size_t slashes = url.find("//"); slashes != std::string::npos)
        return "http://" + url.erase(slashes, 2);
    if (Contains(url, "www"))
        return "http://" + url;
    return url;
}

std::string Helper::FormatToHttpsUrl(std::string_view path) {
    std::string url(path);
    // "https" has to be tested first because it contains "http"; the replacement below would turn
    // it into "httpss".
    if (Contains(url, "https"))
        return url;
    if (Contains(url, "http"))
        return StringExtension::ReplaceAll(url, "http", "https");
    if (const std::size_t slashes = url.find("//"); slashes != std::string::npos) {
        url.erase(slashes, 2);
        return slashes == 0 ? "https://" + url : url;
    }
    const std::size_t www = url.find("www");
    if (www == 0 || www == std::string::npos)
        return "https://" + url;
    return url;
}

std::string Helper::StreamingAssetPath() {
    return engine::Application::dataPath() + "!/assets/";
}

std::string Helper::DataPathAsURL() {
    // In a jar URL the archive's address stands before the "!" and the path inside it after, so
    // this fits only where dataPath names an archive file, as on Android.
    return "jar:file://" + engine::Application::dataPath() + "!/assets/";
}

std::string Helper::Md5Sum(const std::vector<std::uint8_t>& bytes) {
    return Md5Hex(bytes.data(), bytes.size(), false);
}

std::string Helper::CreateMD5(std::string_view text) {
    if (text.empty())
        return {};
    // The ASCII bytes of the text: every UTF-16 unit outside ASCII becomes "?".
    std::string ascii;
    // Different texts can share a digest this way: "é" and "?" both hash as "?".
    for (char32_t cp : engine::Utf8::Decode(text)) {
        if (cp < 0x80)
            ascii += static_cast<char>(cp);
        else
            ascii += cp >= 0x10000 ? "??" : "?";
    }
    return Md5Hex(ascii.data(), ascii.size(), true);
}

std::string Helper::ExtractDomainNameFromURL(std::string_view url) {
    engine::Debug::Log("ExtractDomainNameFromURL: " + std::string(url));
    std::string full(url);
    if (!Contains(full, "://"))
        full = (Contains(full, "//") ? "http:" : "http://") + full;
    std::string host = full.substr(full.find("://") + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    // A bracketed IPv6 host holds colons of its own, so it is cut after the "]" instead:
    // "[::1]:80" gives "[::1]". Without a "]", npos + 1 wraps to 0 and the host is empty.
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host.erase(colon);
    }
    return engine::Culture::ToLower(host);
}

std::string Helper::ConvertStringArrayToString(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += item + ".";
    return out;
}

std::optional<std::string> Helper::GetCurrencySymbol(std::string_view isoCode) {
    const std::string wanted = engine::Culture::ToUpper(isoCode);
    std::ifstream supported("/usr/share/i18n/SUPPORTED");
    std::string line;
    while (std::getline(supported, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name.empty() || name.front() == '#')
            continue;
        locale_t region = newlocale(LC_MONETARY_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (region == static_cast<locale_t>(nullptr))
            continue;  // not installed
        // Both texts are copied into strings before freelocale, as the returned pointers may refer
        // to the region's data. The code is three letters and a separator, such as "USD ", hence
        // the substr below.
        std::string code = nl_langinfo_l(INT_CURR_SYMBOL, region);
        const std::string symbol = nl_langinfo_l(CURRENCY_SYMBOL, region);
        freelocale(region);
        // A region without a currency has an empty code, which an empty isoCode would otherwise
        // match.
        if (engine::Culture::ToUpper(code.substr(0, 3)) == wanted && !wanted.empty())
            return symbol;
    }
    engine::Debug::LogError("GetCurrencySymbol: no installed region uses the currency " +
                            std::string(isoCode));
    return std::nullopt;
}

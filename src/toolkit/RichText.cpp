#include "toolkit/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace toolkit {

namespace {

struct Named {
    const char* name;
    engine::Color color;
};
const Named kNamedColors[] = {
    {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},            {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},         {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},  {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},   {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"navy", {0, 0, 0.5f, 1}},        {"maroon", {0.5f, 0, 0, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},    {"teal", {0, 0.5f, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
};

std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ParseSize(const std::string& value, float base, float& size) {
    if (value.empty()) return false;
    const bool percent = value.back() == '%';
    const std::string number = percent ? value.substr(0, value.size() - 1) : value;
    if (number.empty()) return false;
    char* end = nullptr;
    const float parsed = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size() || parsed <= 0) return false;
    size = percent ? base * parsed / 100.0f : parsed;
    return true;
}

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    TextSpan styleBefore;
};

// Reads the tag between '<' and '>'; applies an opening tag to style or
// closes the innermost tag of its kind. False leaves the tag as text.
bool ApplyTag(const std::string& tag, TextSpan& style, std::vector<OpenTag>& open) {
    if (tag.empty()) return false;
    if (tag[0] == '/') {
        const std::string name = tag.substr(1);
        TagKind kind;
        if (name == "b") kind = TagKind::Bold;
        else if (name == "i") kind = TagKind::Italic;
        else if (name == "color") kind = TagKind::Color;
        else if (name == "size") kind = TagKind::Size;
        else return false;
        auto it = std::find_if(open.rbegin(), open.rend(),
                               [&](const OpenTag& t) { return t.kind == kind; });
        if (it == open.rend()) return false;
        // Only that tag's own property goes back; tags opened inside stay.
        switch (kind) {
            case TagKind::Bold: style.bold = it->styleBefore.bold; break;
            case TagKind::Italic: style.italic = it->styleBefore.italic; break;
            case TagKind::Color: style.color = it->styleBefore.color; break;
            case TagKind::Size: style.size = it->styleBefore.size; break;
        }
        open.erase(std::next(it).base());
        return true;
    }
    const TextSpan before = style;
    if (tag == "b") {
        style.bold = true;
        open.push_back({TagKind::Bold, before});
        return true;
    }
    if (tag == "i") {
        style.italic = true;
        open.push_back({TagKind::Italic, before});
        return true;
    }
    const auto equals = tag.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = tag.substr(0, equals);
    const std::string value = Unquote(tag.substr(equals + 1));
    if (name == "color") {
        if (!ParseTagColor(value, style.color)) return false;
        open.push_back({TagKind::Color, before});
        return true;
    }
    if (name == "size") {
        if (!ParseSize(value, before.size, style.size)) return false;
        open.push_back({TagKind::Size, before});
        return true;
    }
    return false;
}

void Append(std::vector<TextSpan>& spans, const TextSpan& style, const std::string& text) {
    if (text.empty()) return;
    if (!spans.empty()) {
        TextSpan& last = spans.back();
        if (last.bold == style.bold && last.italic == style.italic && last.color == style.color &&
            last.size == style.size) {
            last.text += text;
            return;
        }
    }
    TextSpan span = style;
    span.text = text;
    spans.push_back(std::move(span));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool ParseTagColor(std::string value, engine::Color& color) {
    if (!value.empty() && value[0] == '#') {
        const std::string hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        color = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& named : kNamedColors)
        if (value == named.name) {
            color = named.color;
            return true;
        }
    return false;
}

std::vector<TextSpan> ParseRichText(const std::string& text, const TextSpan& base, bool richText) {
    std::vector<TextSpan> spans;
    if (!richText) {
        Append(spans, base, text);
        return spans;
    }
    TextSpan style = base;
    std::vector<OpenTag> open;
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                TextSpan next = style;
                if (ApplyTag(tag, next, open)) {
                    Append(spans, style, pending);
                    pending.clear();
                    style = next;
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += text[i];
        ++i;
    }
    Append(spans, style, pending);
    return spans;
}

}  // namespace toolkit

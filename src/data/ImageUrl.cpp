/*
 * Splits a picture URL into path segments and takes cache file and folder names from the last two.
 * For "a/b/pic.png?v=2" the file name is "pic.png", without extension "pic", and the last
 * directory "b".
 */
#include "data/ImageUrl.h"

#include <vector>

namespace {

// The path's segments, without scheme, host, query and fragment.
std::vector<std::string> PathSegments(std::string_view url) {
    // The query goes first, so that a slash or "://" inside it is not taken for part of the path.
    std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos)
        url = url.substr(0, cut);
    std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
        std::size_t slash = url.find('/');
        url = slash == std::string_view::npos ? std::string_view() : url.substr(slash);
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The bound includes the size, so a trailing slash yields an empty last segment and an empty
    // path yields one empty segment.
    while (start <= url.size()) {
        std::size_t slash = url.find_first_of("/\\", start);
        std::string_view segment = url.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        segments.emplace_back(segment);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return segments;
}

std::string Safe(std::string segment) {
    if (segment == "." || segment == "..")
        return "_";
    return segment;
}

}  // namespace

std::string ImageUrl::FileName(std::string_view url) {
    std::vector<std::string> segments = PathSegments(url);
    return Safe(segments.empty() ? std::string() : segments.back());
}

std::string ImageUrl::FileNameWithoutExtension(std::string_view url) {
    std::string name = FileName(url);
    std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.png" becomes "a.b". A name whose only dot comes first,
    // such as ".png", is kept whole.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string ImageUrl::LastDirectory(std::string_view url) {
    std::vector<std::string> segments = PathSegments(url);
    if (segments.size() < 2)
        return {};
    return Safe(segments[segments.size() - 2]);
}

#pragma once

#include <string>
#include <string_view>

// The parts of a picture URL that the image handles name their cache files
// after. Only the URL's path counts (no query, no fragment), and a part that
// would climb out of the cache folder ("..", ".") is replaced by "_".
class ImageUrl {
public:
    static std::string FileName(std::string_view url);
    static std::string FileNameWithoutExtension(std::string_view url);
    // The name of the folder that holds the file; empty when there is none.
    static std::string LastDirectory(std::string_view url);
};

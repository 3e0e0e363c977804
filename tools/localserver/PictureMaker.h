#pragma once

#include <string>

namespace localserver {

// Pictures for topics and missions, made rather than shipped: a PNG tile of
// one colour picked from the name with a symbol of its subject (also read
// from the name), so each picture looks the same every run.
class PictureMaker {
public:
    static std::string TileFor(const std::string& name, int size = 128);
    // An uncompressed RGB PNG of one colour.
    static std::string SolidPng(int width, int height, unsigned char red, unsigned char green,
                                unsigned char blue);
};

}  // namespace localserver

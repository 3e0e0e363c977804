/*
 * Produces PNG bytes in two independent ways. SolidPng assembles the file by hand from chunks,
 * checksums and uncompressed zlib data, while TileFor paints on an engine texture and lets the
 * texture encode itself. Both are pure functions of their arguments and share no state. Crc32
 * serves both paths: it is the chunk checksum in one and the source of the tile's hue in the
 * other.
 */
#include "localserver/PictureMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/Texture.h"
#include "toolkit/ShapePainter.h"

namespace localserver {

namespace {

// The bitwise, reflected CRC-32 that PNG requires, with initial value and final inversion of all
// ones. The text "123456789" gives 0xCBF43926, a handy check after any change.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The checksum that ends a zlib stream. For the single byte 97, a becomes 98 and b becomes 98,
// giving 0x00620062. Reducing at each step keeps both sums below 65521, so neither overflows and
// each fits its 16-bit half.
std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// PNG and zlib store integers with the high byte first: 128 is appended as 00 00 00 80.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
}

// The length field counts the data alone, whereas the CRC covers the four type letters and the
// data. Mixing these up makes decoders reject the file.
void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    png += typed;
    PutBigEndian(png, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    // A stored block holds its length in 16 bits, so 65535 is the most it can carry.
    constexpr size_t kBlock = 65535;
    size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block a valid stream
    // needs. 70000 bytes become a block of 65535 with flag 0 and one of 4465 with flag 1.
    do {
        const size_t length = std::min(kBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, followed by its complement as a check: 4465 is 0x1171,
        // written as 71 11 8E EE.
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    // The checksum covers the raw bytes without the block headers and, unlike the block lengths,
    // is big-endian.
    PutBigEndian(out, Adler32(raw));
    return out;
}

using engine::Color;
using engine::Vector2;

// A symbol for the picture's subject, read from its file name, drawn in a
// darker shade of the ground over a tile of side s.
void DrawSymbol(toolkit::ShapePainter& p, const std::string& name, float s, Color ink,
                Color ground) {
    // The tests below run in order and the first match wins, so a name containing both "cap" and
    // "missions" gets the globe. Coordinates are fractions of s, which lets the symbols scale with
    // the tile.
    const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    const Vector2 c{s / 2, s / 2};
    if (has("cap")) {  // a globe
        p.StrokeCircle(c, s * 0.32f, s * 0.05f, ink);
        p.FillEllipse(c, {s * 0.12f, s * 0.32f}, ink);
        // Painting a smaller ellipse in the ground colour over the first leaves only an outline,
        // the globe's meridian.
        p.FillEllipse(c, {s * 0.08f, s * 0.28f}, ground);
        p.StrokeLine({c.x - s * 0.32f, c.y}, {c.x + s * 0.32f, c.y}, s * 0.04f, ink);
        p.StrokeArc({c.x, c.y + s * 0.42f}, s * 0.3f, s * 0.04f, 55, 125, ink);
        p.StrokeArc({c.x, c.y - s * 0.42f}, s * 0.3f, s * 0.04f, 235, 305, ink);
    } else if (has("spc")) {  // a planet with its ring, and stars
        p.FillCircle(c, s * 0.22f, ink);
        p.StrokeLine({c.x - s * 0.38f, c.y + s * 0.12f}, {c.x + s * 0.38f, c.y - s * 0.12f},
                     s * 0.05f, ink);
        p.FillStar({s * 0.2f, s * 0.2f}, 5, s * 0.07f, s * 0.03f, ink);
        p.FillStar({s * 0.82f, s * 0.78f}, 5, s * 0.06f, s * 0.025f, ink);
    } else if (has("bod")) {  // a heart
        p.FillCircle({c.x - s * 0.14f, c.y - s * 0.08f}, s * 0.16f, ink);
        p.FillCircle({c.x + s * 0.14f, c.y - s * 0.08f}, s * 0.16f, ink);
        p.FillPolygon({{c.x - s * 0.295f, c.y - s * 0.03f},
                       {c.x + s * 0.295f, c.y - s * 0.03f},
                       {c.x, c.y + s * 0.32f}},
                      ink);
    } else if (has("his")) {  // a temple front
        p.FillPolygon({{c.x, s * 0.16f}, {s * 0.84f, s * 0.34f}, {s * 0.16f, s * 0.34f}}, ink);
        // The columns start at 0.22, 0.38, 0.54 and 0.70 of the side, and the last ends at 0.78,
        // inside the roof's span of 0.16 to 0.84.
        for (int i = 0; i < 4; ++i)
            p.FillRoundedRect({s * (0.22f + 0.16f * i), s * 0.38f, s * 0.08f, s * 0.34f}, 1, ink);
        p.FillRoundedRect({s * 0.14f, s * 0.74f, s * 0.72f, s * 0.08f}, 1, ink);
    } else if (has("missions")) {  // a star
        p.FillStar(c, 5, s * 0.34f, s * 0.15f, ink);
    } else {  // a question mark
        p.StrokeArc({c.x, s * 0.36f}, s * 0.16f, s * 0.09f, -90, 180, ink);
        p.StrokeLine({c.x, s * 0.52f}, {c.x, s * 0.6f}, s * 0.09f, ink);
        p.FillCircle({c.x, s * 0.76f}, s * 0.06f, ink);
    }
}

}  // namespace

std::string PictureMaker::SolidPng(int width, int height, unsigned char red, unsigned char green,
                                   unsigned char blue) {
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain literal would end. With the two
    // sizes this makes the 13 bytes of an IHDR chunk.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    std::string rows;
    // Each row is a filter byte followed by three bytes per pixel, so a picture 2 wide and 1 high
    // has 7 raw bytes.
    for (int y = 0; y < height; ++y) {
        rows += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            rows += static_cast<char>(red);
            rows += static_cast<char>(green);
            rows += static_cast<char>(blue);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(rows));
    PutChunk(png, "IEND", "");
    return png;
}

std::string PictureMaker::TileFor(const std::string& name, int size) {
    // A hue picked from the name, soft and light enough for the dark symbol.
    const float hue = static_cast<float>(Crc32(name) % 360) / 60.0f;
    // x rises and falls between 0 and 1 as the hue moves on. Hue 1.5 gives x = 0.5, mid = 0.45 +
    // 0.37 * 0.5 = 0.635 and sector 1, so the tile is {0.635, 0.82, 0.45}.
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const float lo = 0.45f, hi = 0.82f, mid = lo + (hi - lo) * x;
    const int sector = static_cast<int>(hue);
    const Color tile = sector == 0   ? Color{hi, mid, lo, 1}
                       : sector == 1 ? Color{mid, hi, lo, 1}
                       : sector == 2 ? Color{lo, hi, mid, 1}
                       : sector == 3 ? Color{lo, mid, hi, 1}
                       : sector == 4 ? Color{mid, lo, hi, 1}
                                     : Color{hi, lo, mid, 1};
    engine::Texture picture(size, size, tile);
    toolkit::ShapePainter painter(picture);
    // The ink is the tile colour at 45 percent: same hue, darker. The tile colour goes along as
    // well, for shapes that cut back to the ground.
    DrawSymbol(painter, name, static_cast<float>(size),
               {tile.r * 0.45f, tile.g * 0.45f, tile.b * 0.45f, 1}, tile);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

}  // namespace localserver

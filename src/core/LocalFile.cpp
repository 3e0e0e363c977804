/*
 * Reads and writes whole files as bytes. A write fills a ".part" file beside the target and then
 * renames it, so the target is not seen half written.
 */
#include "core/LocalFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

bool LocalFile::Read(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad, so an empty file also counts as read.
    return !in.bad();
}

bool LocalFile::WriteAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                                std::string& error) {
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors before the test, and the block's end closes
        // the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

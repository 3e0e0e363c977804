# Every library comes from a Debian package; scripts/deps installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The window's own connection to an X11 display (shared-memory puts).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext)
# pixman only as a reference in the drawing benchmark.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)

add_library(client_deps INTERFACE)
target_link_libraries(client_deps INTERFACE
  CURL::libcurl nlohmann_json::nlohmann_json SQLite::SQLite3 PkgConfig::SODIUM
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  PkgConfig::X11 OpenSSL::Crypto Threads::Threads)

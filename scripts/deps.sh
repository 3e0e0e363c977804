# Shared by scripts/run and scripts/test: the Debian packages the client builds
# and runs with, installed when missing.
CLIENT_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libcurl4-openssl-dev nlohmann-json3-dev libsimdjson-dev libsqlite3-dev libsodium-dev libssl-dev openssl
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  libx11-dev libxext-dev
  xvfb xauth ca-certificates
)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${CLIENT_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# configure_and_build BUILD_DIR [cmake args...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
}

# build_with_progress BUILD_DIR [cmake args...]: as configure_and_build, but
# says how far the build is instead of listing every step; a failing step is
# shown whole.
build_with_progress() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  local log
  log=$(mktemp)
  if NINJA_STATUS="@@ %f/%t " cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" 2>&1 | tee "$log" |
    awk '/^@@ / { split($2, n, "/"); if (n[1] > 0 && (n[1] % 25 == 0 || n[1] == n[2]))
                    printf "  built %d of %d steps\n", n[1], n[2]; fflush(); next }
         /no work to do/ { print "  up to date"; next }'; then
    rm -f "$log"
  else
    echo "The build failed; its output:" >&2
    grep -v '^@@ ' "$log" | tail -60 >&2
    rm -f "$log"
    exit 1
  fi
}

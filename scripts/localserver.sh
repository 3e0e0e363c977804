# Sourced by scripts/run: starts the local game server in the background on a
# free port, exports CLIENT_API_URL and CLIENT_CA_BUNDLE for the client, and
# stops the server (and removes its files) when the calling script exits,
# whether the client ended normally or with an error.

# start_localserver SERVER_BINARY
start_localserver() {
  local binary=$1
  LOCALSERVER_DIR=$(mktemp -d)
  trap stop_localserver EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  "$binary" --port 0 --ca-out "$LOCALSERVER_DIR/ca.pem" >"$LOCALSERVER_DIR/server.log" 2>&1 &
  LOCALSERVER_PID=$!
  local url="" tries
  for tries in $(seq 1 100); do
    url=$(sed -n 's/^localserver listening on //p' "$LOCALSERVER_DIR/server.log")
    [ -n "$url" ] && break
    if ! kill -0 "$LOCALSERVER_PID" 2>/dev/null; then
      cat "$LOCALSERVER_DIR/server.log" >&2
      echo "The local game server did not start." >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "The local game server did not report its address in time." >&2
    exit 1
  fi
  echo "Local game server at $url"
  export CLIENT_API_URL=$url
  export CLIENT_CA_BUNDLE=$LOCALSERVER_DIR/ca.pem
}

stop_localserver() {
  if [ -n "${LOCALSERVER_PID:-}" ] && kill -0 "$LOCALSERVER_PID" 2>/dev/null; then
    kill -TERM "$LOCALSERVER_PID" 2>/dev/null || true
    wait "$LOCALSERVER_PID" 2>/dev/null || true
  fi
  [ -n "${LOCALSERVER_DIR:-}" ] && rm -rf "$LOCALSERVER_DIR"
  LOCALSERVER_PID=""
}

# Sourced by scripts/run: starts the local game server in the background on a
# free port, exports CLIENT_API_URL and CLIENT_CA_BUNDLE for the client, and
# stops the server when the calling script exits, whether the client ended
# normally or with an error. The server keeps its world (and the certificate
# authority the client trusts) in its data folder, so the next run finds the
# same players; its log lies there too.

# start_localserver SERVER_BINARY [server arguments...]
start_localserver() {
  local binary=$1
  shift
  LOCALSERVER_LOG=$(mktemp)
  trap stop_localserver EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  "$binary" --port 0 "$@" >"$LOCALSERVER_LOG" 2>&1 &
  LOCALSERVER_PID=$!
  local url="" tries
  for tries in $(seq 1 100); do
    url=$(sed -n 's/^localserver listening on //p' "$LOCALSERVER_LOG")
    [ -n "$url" ] && break
    if ! kill -0 "$LOCALSERVER_PID" 2>/dev/null; then
      cat "$LOCALSERVER_LOG" >&2
      echo "The local game server did not start." >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "The local game server did not report its address in time." >&2
    exit 1
  fi
  local data ca
  data=$(sed -n 's/^localserver keeps its world in //p' "$LOCALSERVER_LOG")
  ca=$(sed -n 's/^localserver CA certificate //p' "$LOCALSERVER_LOG")
  # The client's ad service signs its reward callbacks with the server's key.
  export QUIZCLIENT_ADS_REWARD_KEY_FILE
  QUIZCLIENT_ADS_REWARD_KEY_FILE=$(sed -n 's/^localserver ad reward key //p' "$LOCALSERVER_LOG")
  echo "Local game server at $url"
  echo "  its world (players, games, chats) is kept in $data"
  echo "  (run with --fresh to start from an empty world)"
  export CLIENT_API_URL=$url
  export CLIENT_CA_BUNDLE=$ca
}

stop_localserver() {
  if [ -n "${LOCALSERVER_PID:-}" ] && kill -0 "$LOCALSERVER_PID" 2>/dev/null; then
    kill -TERM "$LOCALSERVER_PID" 2>/dev/null || true
    wait "$LOCALSERVER_PID" 2>/dev/null || true
  fi
  [ -n "${LOCALSERVER_LOG:-}" ] && rm -f "$LOCALSERVER_LOG"
  LOCALSERVER_PID=""
}

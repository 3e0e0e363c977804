#!/usr/bin/env python3
"""Seeds of the push and message-pool fuzz targets, one payload of every kind,
built around a real game, user and topic of the local server.
Usage: fuzz-push-seeds.py CORPUS_DIR GAME_JSON_FILE USER_JSON_FILE"""
import json
import os
import sys

corpus, game_file, user_file = sys.argv[1:4]


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    # Record seeds start with the byte that picks their reader.
    if data[:1] not in (b"{", b"["):
        data = data[1:]
    return json.loads(data)


game = load(game_file)
user = load(user_file)
topic = game.get("topic") or {"id": game.get("topic_id"), "title": "Topic"}
coins = [{"type": "coins", "amount": 25}]
game_push = {"game": game, "opponent_name": user.get("username", ""), "topic_title": topic.get("title", "")}
payloads = {
    "challenged": game_push,
    "fighting": game_push,
    "forfeited": game_push,
    "declined": game_push,
    "nudged": game_push,
    "profile_changed": {"user_id": user["id"]},
    "friend_signup": {"user_id": user["id"], "name": user.get("username", "")},
    "rewarded": {"rewards": coins},
    "chat_message_received": {"chat_item": {"id": "c1", "from": user["id"], "to": "me", "message": "hi <b>there</b>",
                                            "created_at": "2026-01-02T03:04:05Z"}},
    "new_connection_rewarded": {"rewards": coins, "user": user},
    "daily_challenge_completed": {"rewards": coins, "wins": 3},
    "tournament_rewarded": {"rewards": [{"type": "fifty_fifties", "amount": 2}], "rank": 4, "topic": topic},
}
os.makedirs(os.path.join(corpus, "push_messages"), exist_ok=True)
os.makedirs(os.path.join(corpus, "message_pool"), exist_ok=True)
pool = []
for number, (kind, body) in enumerate(payloads.items(), 1):
    payload = dict(body, type=kind, message_id=str(number))
    text = json.dumps(payload, separators=(",", ":"))
    # First byte: bit 0 a session is running, bit 1 the app is in the foreground.
    with open(os.path.join(corpus, "push_messages", kind), "wb") as f:
        f.write(bytes([3 if number % 2 else 0]) + text.encode())
    pool.append({"PlayerId": "me", "Type": kind, "JsonStringData": text, "Status": number % 3})
# The pool as the client stores it: its type names are the enum's names.
names = {"challenged": "Challenged", "fighting": "Fighting", "forfeited": "Forfeited", "declined": "Declined",
         "nudged": "Nudged", "profile_changed": "ProfileChanged", "friend_signup": "FriendSignup",
         "rewarded": "Rewarded", "chat_message_received": "ChatMessageReceived",
         "new_connection_rewarded": "NewConnectionRewarded", "daily_challenge_completed": "DailyChallengeCompleted",
         "tournament_rewarded": "TournamentRewarded"}
for entry in pool:
    entry["Type"] = names[entry["Type"]]
with open(os.path.join(corpus, "message_pool", "every_kind"), "w") as f:
    f.write(json.dumps(pool, indent=2))
with open(os.path.join(corpus, "message_pool", "one"), "w") as f:
    f.write(json.dumps(pool[:1], indent=2))

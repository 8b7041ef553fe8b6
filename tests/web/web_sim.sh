#!/bin/bash
# The game under node plays the same game as the native build: the web
# build's vantorel-sim.js writes traces byte for byte the same as the
# native vantorel-sim's on the reference scripts and on a long scripted game
# of each weapon (and the same ranking file), --verify under node accepts a
# replay the desktop's recorder wrote, and refuses it with one input changed.
# Usage: web_sim.sh BIN_DIR DATA_DIR GOLDEN_DIR
set -u
BIN_DIR=$1 DATA_DIR=$2 GOLDEN=$3
. "$(dirname "$0")/web_lib.sh"
need_web_build

LONG_FRAMES=${VANTOREL_WEB_LONG_FRAMES:-12000}
game_dir() {
    local dir=$WORK/$1
    mkdir -p "$dir"
    cp -r "$DATA_DIR/cg.qda" "$DATA_DIR/wave" "$DATA_DIR/music.mid" "$dir/"
    echo "$dir"
}

# Both sims on one script, each in a fresh game folder: traces and
# rankings the same.
same_game() {
    local name=$1 script=$2 native web
    native=$(game_dir "$name-native")
    web=$(game_dir "$name-web")
    "$BIN_DIR/vantorel-sim" --data "$native" --input "$script" --trace "$WORK/$name-native.jsonl" ||
        fail "$name: the native sim failed"
    node_sim --data "$web" --input "$script" --trace "$WORK/$name-web.jsonl" ||
        fail "$name: the sim under node failed"
    cmp -s "$WORK/$name-native.jsonl" "$WORK/$name-web.jsonl" ||
        fail "$name: the traces differ ($(cmp "$WORK/$name-native.jsonl" "$WORK/$name-web.jsonl" | head -1))"
    cmp -s "$native/ranking.txt" "$web/ranking.txt" || fail "$name: the ranking files differ"
    echo "$name: $(wc -l <"$WORK/$name-web.jsonl") trace lines the same"
}

for s in start-a-game ranking-screen; do same_game "$s" "$GOLDEN/$s.txt"; done
for weapon in 0 1 2; do
    python3 "$(dirname "$0")/long_game.py" $weapon "$LONG_FRAMES" >"$WORK/weapon$weapon.txt"
    same_game "weapon$weapon" "$WORK/weapon$weapon.txt"
done
# The long games must have reached play with the weapon asked for.
for weapon in 0 1 2; do
    grep -q "\"Weapon\":$weapon," "$WORK/weapon$weapon-web.jsonl" || fail "weapon $weapon was never played"
done

# A replay as the desktop records a session, verified under node.
rec=$(game_dir record)
printf '30 -\n1 Z\n20 -\n1 Z\n300 Z+Left\n40 Z+Right\n1 X\n100 Z\n1 Esc\n20 -\n' >"$WORK/session.txt"
"$BIN_DIR/vantorel-sim" --data "$rec" --input "$WORK/session.txt" --record "$WORK/session.replay" ||
    fail "the native sim could not record a session"
out=$(node_sim --data "$rec" --verify "$WORK/session.replay") || fail "--verify under node refused the desktop's replay: $out"
case $out in *verified*) echo "$out" ;; *) fail "--verify said: $out" ;; esac
# One held key changed: the run differs from the recording.
sed 's/^300 Z+Left$/300 Z+Right/; s/^300 Left+Z$/300 Right+Z/' "$WORK/session.replay" >"$WORK/changed.replay"
cmp -s "$WORK/session.replay" "$WORK/changed.replay" && fail "the test could not change the replay"
node_sim --data "$rec" --verify "$WORK/changed.replay" 2>"$WORK/changed.err" && fail "--verify under node accepted a changed replay"
grep -q "differs from the recording" "$WORK/changed.err" || fail "--verify's complaint: $(cat "$WORK/changed.err")"
echo "PASS"

#!/usr/bin/env bash
# The digest list holds the clipboard's value against its entries, driven as a user drives it:
# the value copied by another X program (xclip), keys pressed through X (xdotool), and the list
# read back through its own Ctrl+A and Ctrl+C. The files reach the window as names sent to it,
# which it lists as a drop on the list.
#
#     clipboard_marks_test.sh WINE_EXEC ARCH VARROW_EXE   (run by CTest in scripts/test's display)
set -euo pipefail
wine_exec=$1 arch=$2 program=$3
: "${DISPLAY:?needs the display scripts/test starts}"

work=$(mktemp -d)
chmod 755 "$work"
xclip_pid= varrow_pid=
cleanup() {
    if [ -n "$xclip_pid" ]; then kill "$xclip_pid" 2>/dev/null || true; fi
    if [ -n "$varrow_pid" ]; then kill "$varrow_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

printf abc >"$work/a.txt"
printf abc >"$work/b.txt"
printf xyz >"$work/c.txt"
chmod 644 "$work"/*.txt
win() { local name="Z:$work/$1"; echo "${name//\//\\}"; }
md5() { md5sum "$work/$1" | cut -c1-32; }
sha256() { sha256sum "$work/$1" | cut -c1-64; }

# copy TEXT: another program owns the clipboard from now on.
copy() {
    if [ -n "$xclip_pid" ]; then
        kill "$xclip_pid" 2>/dev/null || true
        wait "$xclip_pid" 2>/dev/null || true
    fi
    printf '%s' "$1" >"$work/clip"
    xclip -selection clipboard -quiet <"$work/clip" >/dev/null 2>&1 &
    xclip_pid=$!
    sleep 1.5
}

# The window takes the keys. Wine draws its frames itself here, so xdotool finds none of a window
# manager's properties to activate it by and says so; the X focus is then given directly (after a
# box has closed, nothing else gives it back).
activate() {
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# window_named TITLE: the X window of a Wine window with that title, once there is one (30 s).
window_named() {
    local id=
    for _ in $(seq 150); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] && echo "$id"
}

# start [/verify] NAME...: the window, started with the names, once it has listed them.
window=
start() {
    local names=() n
    for n; do
        if [ "$n" = /verify ]; then names+=("$n"); else names+=("$(win "$n")"); fi
    done
    "$wine_exec" "$arch" "$program" "${names[@]}" >/dev/null 2>&1 &
    varrow_pid=$!
    window=$(window_named Varrow) || fail "no window"
    sleep 2
    activate
    sleep 0.5
}

# Closes the window by its close button, at the right end of the caption that Wine draws.
stop() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH - 14)) $((Y + 12)) click 1
    for _ in $(seq 50); do kill -0 "$varrow_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$varrow_pid" 2>/dev/null && fail "the window did not close"
    varrow_pid=
}

# The list's text, one line per line, as the list copies it.
list() {
    activate
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 1
    xclip -o -selection clipboard | tr -d '\r'
    echo
}

# expect WHAT LINES...: the list holds exactly these lines.
expect() {
    local what=$1 shown wanted
    shift
    shown=$(list)
    wanted=$(printf '%s\n' "$@")
    [ "$shown" = "$wanted" ] || fail "$what"$'\n--- shown:\n'"$shown"$'\n--- expected:\n'"$wanted"
    echo "ok: $what"
}

a=$(win a.txt) b=$(win b.txt) c=$(win c.txt)
off=$(md5 a.txt | sed 's/.$/0/')
[ "$off" != "$(md5 a.txt)" ] || off=$(md5 a.txt | sed 's/.$/1/')

# A value on the page's form, copied before the drop, marks its file when the drop ends; two
# files that differ say so.
copy "MD5: $(md5 a.txt | tr a-f A-F)"
start a.txt c.txt
expect "the copied value marks its file" \
    "$a" "$(md5 a.txt)" "クリップボードの値と一致 (MD5)" "$c" "$(md5 c.txt)" \
    "2 つのファイルの内容は異なります"

# A value one digit off, copied while the window is up: no near match, one line at the end.
copy "$off"
expect "a value one digit off matches nothing" \
    "$a" "$(md5 a.txt)" "$c" "$(md5 c.txt)" "2 つのファイルの内容は異なります" \
    "クリップボードの値 (MD5) と一致するファイルはありません"

# Text that is no one digest changes nothing.
copy "Compare the file with $(md5 c.txt) and then $(md5 a.txt)."
expect "prose is passed over" \
    "$a" "$(md5 a.txt)" "$c" "$(md5 c.txt)" "2 つのファイルの内容は異なります" \
    "クリップボードの値 (MD5) と一致するファイルはありません"

# Nor does 10 MB of text, even one that ends in a digest.
head -c $((10 << 20)) /dev/zero | tr '\0' 'a' >"$work/big"
printf '\n%s' "$(md5 a.txt)" >>"$work/big"
copy "$(cat "$work/big")"
expect "10 MB of text is passed over" \
    "$a" "$(md5 a.txt)" "$c" "$(md5 c.txt)" "2 つのファイルの内容は異なります" \
    "クリップボードの値 (MD5) と一致するファイルはありません"

# Asked for with Ctrl+V, text that is no digest is told in a box, and changes nothing.
copy "see the value on the download page"
activate
xdotool key --clearmodifiers ctrl+v
box=
for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '^Varrow$' 2>/dev/null | grep -vx "$window" | head -n 1) &&
        [ -n "$box" ] && break
    sleep 0.2
done
[ -n "$box" ] || fail "no box for a pasted text that is no digest"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Varrow$' 2>/dev/null | grep -qx "$box" || break
    sleep 0.2
done
expect "a pasted text that is no digest is told and changes nothing" \
    "$a" "$(md5 a.txt)" "$c" "$(md5 c.txt)" "2 つのファイルの内容は異なります" \
    "クリップボードの値 (MD5) と一致するファイルはありません"

# Ctrl+V holds the clipboard's value against the list as pasted.
copy "$(md5 c.txt)  c.txt"
activate
xdotool key --clearmodifiers ctrl+v
sleep 1
expect "Ctrl+V compares the pasted value" \
    "$a" "$(md5 a.txt)" "$c" "$(md5 c.txt)" "貼り付けた値と一致 (MD5)" \
    "2 つのファイルの内容は異なります"

# Ctrl+Shift+V asks for a value; one typed with blanks between its bytes is held against the list.
activate
xdotool key --clearmodifiers ctrl+shift+v
window_named 値を入力して照合 >/dev/null || fail "no dialog for Ctrl+Shift+V"
sleep 0.5
xdotool type --delay 20 "$(md5 a.txt | sed 's/../& /g')"
xdotool key Return
sleep 1
expect "a typed value marks its file" \
    "$a" "$(md5 a.txt)" "入力した値と一致 (MD5)" "$c" "$(md5 c.txt)" \
    "2 つのファイルの内容は異なります"
stop

# Two files alike: the second names the first. The list computes MD5, the value is a SHA-256:
# the drop computes that too, and the note shows it.
copy "sha256:$(sha256 a.txt)"
start a.txt b.txt
sha_note="クリップボードの値と一致 (SHA-256: $(sha256 a.txt))"
expect "a SHA-256 value is answered while the list computes MD5; two identical files" \
    "$a" "$(md5 a.txt)" "$sha_note" "$b" "$(md5 a.txt)" "$sha_note" "1 行目と同じ内容"

# One of another algorithm copied later is computed then.
copy "$(sha256 c.txt | tr a-f A-F)"
expect "a later SHA-256 value of no file" \
    "$a" "$(md5 a.txt)" "$b" "$(md5 a.txt)" "1 行目と同じ内容" \
    "クリップボードの値 (SHA-256) と一致するファイルはありません"
stop
# The second 送る item starts the window with /verify and the checksum files sent: each is
# verified there, in turn; the value on the clipboard is held against the list when it ends.
printf '%s *a.txt\n%s *c.txt\n' "$(md5 a.txt)" "$(md5 a.txt)" >"$work/one.md5"
printf '%s  b.txt\n' "$(md5 b.txt)" >"$work/two.md5"
chmod 644 "$work"/*.md5
copy "nothing to compare"
start /verify one.md5 two.md5
expect "/verify verifies each checksum file sent" \
    "チェックサムファイルの検証: $(win one.md5)" "$a" "$(md5 a.txt)  一致" \
    "$c" "$(md5 c.txt)  不一致 (期待値 $(md5 a.txt))" "検証結果: 一致 1 / 不一致 1 / 開けません 0 / 読めない行 0" \
    "チェックサムファイルの検証: $(win two.md5)" "$b" "$(md5 b.txt)  一致" \
    "検証結果: 一致 1 / 不一致 0 / 開けません 0 / 読めない行 0"
stop
echo "clipboard marks: all passed"

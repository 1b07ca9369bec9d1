#!/usr/bin/env bash
# Makes the manual's screenshots (docs/rowquill-help/*.png) from the real program, on a
# virtual X display with a window manager. Needs: xvfb openbox xdotool imagemagick.
# Usage: scripts/screenshots.sh [build-dir] [display-number]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
display=:${2:-51}
out=docs/rowquill-help
exe="$build/app/rowquill"
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A fresh settings file in a copy of the program's folder, so the user's own stays untouched.
cp "$exe" "$work/rowquill"
cp samples/links.html "$work/links.html"
printf '[Window]\r\nLeft=40\r\nTop=30\r\nWidth=760\r\nHeight=480\r\n[Directory]\r\nIniDir=%s/\r\n' \
    "$work" >"$work/rowquill.ini"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export LANG=ja_JP.UTF-8

"$work/rowquill" "$work/links.html" >/dev/null 2>&1 &
app=$!
pids+=($app)
win=$(xdotool search --sync --onlyvisible --name '^Rowquill' | head -1)
shot() { # shot NAME [WINDOW]
    sleep "${3:-1}"
    import -window "${2:-$win}" "$out/$1.png"
    echo "wrote $out/$1.png"
}
xdotool windowactivate --sync "$win"
shot main "$win" 2

# The About box, from the Help menu.
xdotool key alt+h
sleep 0.5
xdotool key a
sleep 1
about=$(xdotool getactivewindow)
shot about "$about"
xdotool key Return
sleep 0.5

# The new page's title dialog.
xdotool windowactivate --sync "$win"
xdotool key ctrl+n
sleep 1.5
# With a page open, the program first offers to save it: "No" goes on to the new page.
xdotool key alt+n
sleep 1.5
dialog=$(xdotool getactivewindow)
shot newpage "$dialog"
xdotool key Escape
sleep 0.5

# A cell being edited.
xdotool windowactivate --sync "$win"
xdotool mousemove --window "$win" 370 117 click 1
sleep 0.3
xdotool key F2 End
xdotool type --delay 40 " - new"
shot page
xdotool key Escape

# The settings dialog (操作 > 初期設定), then its folder dialog from the first browse button.
xdotool windowactivate --sync "$win"
xdotool key alt+a
sleep 0.5
xdotool key i
sleep 1.5
settings=$(xdotool getactivewindow)
shot settings "$settings"
xdotool mousemove --window "$settings" 376 34 click 1
sleep 2
dirlist=$(xdotool getactivewindow)
shot dirlist "$dirlist"
xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$settings"
xdotool key Escape
sleep 0.5

# The print preview and the page setup, from the File menu (5th and 6th item below the first).
menu_item() { # menu_item DOWNS
    xdotool windowactivate --sync "$win"
    xdotool key alt+f
    sleep 0.5
    xdotool key --repeat "$1" --delay 80 Down
    xdotool key Return
    sleep 2
}
menu_item 5
shot printpreview "$(xdotool getactivewindow)"
xdotool key Escape
sleep 0.5
menu_item 6
shot pagesetup "$(xdotool getactivewindow)"
xdotool key Escape
sleep 0.5

# The preview pane: its tab at the bottom left.
xdotool windowactivate --sync "$win"
xdotool mousemove --window "$win" 165 442 click 1
# The browser engine starts with the first preview and the window gets a new native window then.
sleep 4
win=$(xdotool search --onlyvisible --name '^Rowquill' | head -1)
shot preview "$win" 0.5

kill "$app" 2>/dev/null || true

# The table choice: a page with two link tables, opened by a second run of the program.
sed -n '1,/<\/TABLE>/p' samples/links.html >"$work/two.html"
sed -n '/<TABLE/,$p' samples/links.html >>"$work/two.html"
"$work/rowquill" "$work/two.html" >/dev/null 2>&1 &
app=$!
pids+=($app)
# (The dialog is found by its title; a name search does not match Japanese titles.)
choice=
for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" = "リンクテーブル選択" ] && choice=$w
    done
    [ -n "$choice" ] && break
    sleep 0.2
done
shot choice "$choice" 2
xdotool key Escape
sleep 0.5
# Its window stays open without a page; it would stand in front of the next shots.
kill "$app" 2>/dev/null || true

# A page written by hand, read as a hand-written table (the status bar says so).
cp samples/handwritten.html "$work/handwritten.html"
"$work/rowquill" "$work/handwritten.html" >/dev/null 2>&1 &
app=$!
pids+=($app)
sleep 2
win=$(xdotool search --sync --onlyvisible --name '^Rowquill' | head -1)
xdotool windowactivate --sync "$win"
shot handwritten "$win" 2
kill "$app" 2>/dev/null || true

# A finished link check: a page of links to the tests' local HTTP server, checked with F9, its
# result list beside the coloured address cells.
server="$build/tests/support/rowquill-test-http-server"
cli="$build/cli/rowquill-cli"
[ -x "$server" ] && [ -x "$cli" ] || { echo "build $server and $cli first" >&2; exit 1; }
mkfifo "$work/server-in"
"$server" <"$work/server-in" >"$work/port" &
pids+=($!)
exec 3>"$work/server-in"
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$work/port")"
"$cli" new "$work/check.html" --title "リンク集" --heading "リンク集" >/dev/null
"$cli" add "$work/check.html" "$base/ok" "いつものサイト" "応答します" >/dev/null
"$cli" add "$work/check.html" "$base/moved" "引っ越したサイト" "新しいアドレスがあります" >/dev/null
"$cli" add "$work/check.html" "$base/found" "転送するサイト" "一時的な転送" >/dev/null
"$cli" add "$work/check.html" "$base/missing" "なくなったページ" "404" >/dev/null
"$cli" add "$work/check.html" "$base/error" "不調なサーバー" "500" >/dev/null
"$cli" add "$work/check.html" "http://no-such-host.invalid/" "存在しないホスト" "" >/dev/null
printf '[Option]\r\nCheckTimeout=3\r\n' >>"$work/rowquill.ini"
"$work/rowquill" "$work/check.html" >/dev/null 2>&1 &
app=$!
pids+=($app)
sleep 2
win=$(xdotool search --sync --onlyvisible --name '^Rowquill' | head -1)
xdotool windowactivate --sync "$win"
xdotool key F9
# The result list opens, and takes the focus, when the check ends.
list=$win
for _ in $(seq 300); do
    list=$(xdotool getactivewindow)
    [ "$list" != "$win" ] && break
    sleep 0.1
done
xdotool windowsize "$list" 720 230
xdotool windowmove "$list" 200 330
sleep 1.5
import -window root -crop 930x580+20+10 "$out/linkcheck.png"
echo "wrote $out/linkcheck.png"
exec 3>&-
kill "$app" 2>/dev/null || true

# The duplicates list (操作 > 重複アドレス, Ctrl+D) beside the grid, with a listed row gone to.
"$cli" new "$work/dups.html" --title "リンク集" --heading "リンク集" >/dev/null
"$cli" add "$work/dups.html" "http://www.example.jp/" "例のサイト" "はじめのリンク" >/dev/null
"$cli" add "$work/dups.html" "http://news.example.com/daily" "ニュース" "毎日" >/dev/null
"$cli" add "$work/dups.html" "HTTP://WWW.Example.JP" "例のサイト（再掲）" "大文字で書いたもの" >/dev/null
"$cli" add "$work/dups.html" "http://blog.example.net/" "ブログ" "日記" >/dev/null
"$cli" add "$work/dups.html" "http://news.example.com/daily/" "ニュース 2" "末尾に「/」" >/dev/null
"$cli" add "$work/dups.html" "http://www.example.jp/about" "会社案内" "" >/dev/null
"$work/rowquill" "$work/dups.html" >/dev/null 2>&1 &
app=$!
pids+=($app)
# Found by its process: the window of the cancelled table choice is still open.
win=$(xdotool search --sync --onlyvisible --pid "$app" --name '^Rowquill' | head -1)
sleep 1
xdotool windowactivate --sync "$win"
xdotool key ctrl+d
list=$win
for _ in $(seq 100); do
    list=$(xdotool getactivewindow)
    [ "$list" != "$win" ] && break
    sleep 0.1
done
xdotool windowsize "$list" 560 250
xdotool windowmove "$list" 360 300
sleep 1
# The second row of the first address: Return goes to it in the grid, the list stays open.
xdotool windowactivate --sync "$list"
xdotool key Down Return
sleep 1.5
import -window root -crop 930x580+20+10 "$out/duplicates.png"
echo "wrote $out/duplicates.png"
kill "$app" 2>/dev/null || true

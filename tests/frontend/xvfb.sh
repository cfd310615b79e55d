#!/bin/sh
# One virtual X display for the display tests of a CTest run.
#   xvfb.sh start :N STATE_DIR   starts Xvfb on :N (or uses the server already there)
#   xvfb.sh stop  :N STATE_DIR   stops the Xvfb that start started, if it did
set -eu
action=$1 display=$2 state=$3
n=${display#:}
pidfile=$state/xvfb-$n.pid

case $action in
start)
    mkdir -p "$state"
    rm -f "$pidfile"
    lock=/tmp/.X$n-lock
    if [ -e "$lock" ] && kill -0 "$(tr -d ' ' < "$lock")" 2>/dev/null; then
        echo "xvfb: display $display is already served (another test run); using it"
        exit 0
    fi
    rm -f "$lock" "/tmp/.X11-unix/X$n"
    command -v Xvfb >/dev/null || { echo "xvfb: Xvfb is not installed (scripts/setup installs it)"; exit 1; }
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$state/xvfb-$n.log" 2>&1 &
    echo $! > "$pidfile"
    i=0
    while [ ! -S "/tmp/.X11-unix/X$n" ]; do
        i=$((i + 1))
        if [ $i -gt 100 ] || ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
            echo "xvfb: Xvfb did not start on $display:"; cat "$state/xvfb-$n.log"; exit 1
        fi
        sleep 0.1
    done
    echo "xvfb: started on $display (pid $(cat "$pidfile"))"
    ;;
stop)
    if [ -f "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
        echo "xvfb: stopped $display"
    fi
    ;;
*) echo "usage: xvfb.sh start|stop :N STATE_DIR"; exit 2 ;;
esac

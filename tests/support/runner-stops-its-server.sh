#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The runner stops its X server even when the server does not end on the first TERM (Xvfb can
# miss one that comes just as it goes to wait for clients, and then sleeps on with none left to
# wake it): the runner must not wait for it for ever.
#   runner-stops-its-server.sh RUNNER
# A stand-in Xvfb first on PATH gives the runner a display where nothing listens and ignores
# TERM; the runner then cannot send its first key, gives up with 2, and must have stopped and
# reaped the stand-in within 30 s.
set -uo pipefail
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/Xvfb" <<'EOF'
#!/usr/bin/env bash
trap '' TERM
echo $$ >"$FAKE_SERVER_PID"
echo 64999 >&3
while :; do sleep 0.2; done
EOF
chmod +x "$dir/Xvfb"

start=$SECONDS
FAKE_SERVER_PID=$dir/pid PATH="$dir:$PATH" timeout -s KILL 30 "$runner" -- true 2>"$dir/err"
status=$?
pid=$(cat "$dir/pid" 2>/dev/null)

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "$pid" ] || fail "the stand-in server never started; the runner said: $(cat "$dir/err")"
[ "$status" -ne 137 ] || { kill -KILL "$pid" 2>/dev/null; fail "the runner still waited for its server after 30 s"; }
[ "$status" -eq 2 ] || fail "the runner ended with $status, expected 2; it said: $(cat "$dir/err")"
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "the server outlived the runner"
fi
echo "the runner stopped its server and ended after $((SECONDS - start)) s"

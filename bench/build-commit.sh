#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Builds a commit of this repository, Release, into a scratch directory, for a comparison of
# the program as it was with the program as it is:
#   bench/build-commit.sh COMMIT DIR TARGET...
# The commit is checked out in DIR/src (git worktree add --detach) and built in DIR/build;
# rerunning with the same DIR builds again what changed. Remove it afterwards with
#   git worktree remove DIR/src
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 COMMIT DIR TARGET...   (e.g. $0 927e8d9 /tmp/base927 app_bench)" >&2
    exit 2
fi
commit=$1 dir=$2
shift 2
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p "$dir"
if [ ! -e "$dir/src/.git" ]; then
    git -C "$repo" worktree add --detach "$dir/src" "$commit"
fi
cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release > "$dir/configure.log"
cmake --build "$dir/build" -j6 --target "$@"

#!/usr/bin/env bash
# Sets everything up, builds, and starts Rowquill on the bundled sample page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
# The embedded browser's sandbox cannot run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -x build/app/rowquill ]; then
    exec build/app/rowquill "$PWD/samples/links.html"
fi
exec build/cli/rowquill-cli list samples/links.html

#!/usr/bin/env bash
# Installs what is needed, builds the program and the sample game, and plays it on this display.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja
cmake --build build --target VeskVosk sample-game
# The game folder's VeskVosk links to the built program: started through it, the program reads
# that folder's data and keeps its saves and settings there.
exec build/sample-game/VeskVosk

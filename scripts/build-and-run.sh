#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
jv_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJV_TESTS=OFF -DJV_BENCH=OFF
cmake --build build --target JyxVorn -j "$(jv_jobs)"
# Without a file, a copy of one of the sample configurations opens, so that
# saving it never changes the sample in this checkout.
if [ $# -eq 0 ]; then
  samples="${XDG_DATA_HOME:-$HOME/.local/share}/Jyx Vorn/Samples"
  mkdir -p "$samples"
  [ -f "$samples/FourArmJunction.QSD" ] || cp examples/FourArmJunction.QSD "$samples/"
  set -- "$samples/FourArmJunction.QSD"
fi
exec ./build/JyxVorn "$@"

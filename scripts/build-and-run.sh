#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
jv_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJV_TESTS=OFF -DJV_BENCH=OFF
cmake --build build --target JyxVorn -j "$(jv_jobs)"
# Without a file, one of the sample configurations opens.
[ $# -gt 0 ] || set -- examples/FourArmJunction.QSD
exec ./build/JyxVorn "$@"

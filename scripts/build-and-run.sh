#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
jv_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJV_TESTS=OFF -DJV_BENCH=OFF
cmake --build build --target JyxVorn -j "$(jv_jobs)"
# Copies of the sample configurations are kept in the user's data folder, so
# that saving one never changes the sample in this checkout; a copy already
# there is the user's and stays. Without a file, the four-arm junction opens.
# On its first run the program makes its working folder ("Working" beside
# "Samples") and copies in the support files the build puts beside the
# program, the example defaults file "standard.QDF" among them.
samples="${XDG_DATA_HOME:-$HOME/.local/share}/Jyx Vorn/Samples"
mkdir -p "$samples"
for sample in FourArmJunction.QSD PelicanCrossing.QSD; do
  [ -e "$samples/$sample" ] || cp "examples/$sample" "$samples/"
done
if [ $# -eq 0 ]; then
  set -- "$samples/FourArmJunction.QSD"
fi
exec ./build/JyxVorn "$@"

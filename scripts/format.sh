#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format. With --check, lists
# the files that would change and fails when there are any (the hook point for
# a pre-commit hook: ln -s ../../scripts/format.sh .git/hooks/pre-commit is not
# enough by itself; use scripts/pre-commit).
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=$(for f in $files; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done)
  [ -z "$bad" ] || { echo "not formatted:"; echo "$bad"; exit 1; }
else
  echo "$files" | xargs -r clang-format --style=file -i
fi

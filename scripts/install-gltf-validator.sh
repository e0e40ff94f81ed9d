#!/usr/bin/env bash
# Installs the Khronos glTF validator (npm package gltf-validator) into
# build/gltf-validator, where the glTF tests look for it. Without npm it says
# so and leaves the tests to skip.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v npm >/dev/null; then
  echo "npm is not installed: the glTF tests will be skipped"
  exit 0
fi
folder=build/gltf-validator
[ -d "$folder/node_modules/gltf-validator" ] && exit 0
mkdir -p "$folder"
npm install --prefix "$folder" --no-audit --no-fund --silent gltf-validator

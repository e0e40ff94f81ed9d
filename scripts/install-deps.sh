#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Dezoduvo
# need, asking apt-get only for those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev fonts-dejavu-core
  povray mopac mopac7-bin
  desktop-file-utils shared-mime-info man-db
  libeigen3-dev libpng-dev
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The glTF tests check the files with the Khronos validator, from npm (node
# and npm as installed on the machine; Debian's npm clashes with other node builds).
bash "$(dirname "$0")/install-gltf-validator.sh"

// The montage through libpng's simplified interface: every picture read as
// 8-bit RGB, copied into its cell, the whole written beside its final name
// and renamed into place.
#include "cli/montage.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A decoded picture: Pixels holds Height rows of Width * 3 bytes each, packed with no padding
// between rows, which the row-by-row copy in WriteMontage relies on.
struct Image {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Pixels;  // RGB rows
};

// Reads one PNG of any colour type and depth, converted by libpng to 8-bit RGB; on failure error
// gets the path and libpng's message, and false is returned.
bool ReadPicture(const std::string& path, Image& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path + ": " + png.message;
    return false;
  }
  // The output format must be set after the header is read and before finishing, since the buffer
  // size and the conversion both come from it.
  png.format = PNG_FORMAT_RGB;
  image.Width = static_cast<int>(png.width);
  image.Height = static_cast<int>(png.height);
  image.Pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 lets libpng take rows as exactly Width * 3 bytes.
  if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

bool WriteMontage(const std::vector<std::string>& pictures, const std::string& output, bool light,
                  std::string& error) {
  if (pictures.empty()) {
    error = "no pictures";
    return false;
  }
  std::vector<Image> images(pictures.size());
  int cellWidth = 0, cellHeight = 0;
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    if (!ReadPicture(pictures[k], images[k], error)) return false;
    cellWidth = std::max(cellWidth, images[k].Width);
    cellHeight = std::max(cellHeight, images[k].Height);
  }
  const int count = static_cast<int>(images.size());
  // Example: 3 pictures give 3 columns in one row; 5 give ceil(sqrt 5) = 3 columns and (5 + 2) / 3
  // = 2 rows.
  const int columns = count <= 4 ? count : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + columns - 1) / columns;
  constexpr int Gap = 12;
  Image montage;
  // Gaps sit between cells and on both outer edges, so 3 columns of 100 pixels make 3 * 100 + 4 *
  // 12 = 348.
  montage.Width = columns * cellWidth + (columns + 1) * Gap;
  montage.Height = rows * cellHeight + (rows + 1) * Gap;
  montage.Pixels.assign(static_cast<std::size_t>(montage.Width) * montage.Height * 3, light ? 255 : 0);
  for (int k = 0; k < count; ++k) {
    const Image& image = images[k];
    // Centred in its cell when the pictures differ in size.
    const int left = Gap + (k % columns) * (cellWidth + Gap) + (cellWidth - image.Width) / 2;
    const int top = Gap + (k / columns) * (cellHeight + Gap) + (cellHeight - image.Height) / 2;
    for (int y = 0; y < image.Height; ++y) {
      std::memcpy(&montage.Pixels[(static_cast<std::size_t>(top + y) * montage.Width + left) * 3],
                  &image.Pixels[static_cast<std::size_t>(y) * image.Width * 3], static_cast<std::size_t>(image.Width) * 3);
    }
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(montage.Width);
  png.height = static_cast<png_uint_32>(montage.Height);
  png.format = PNG_FORMAT_RGB;
  // The montage is written beside the output and renamed into place, and the partial file is
  // removed on failure.
  const std::string temporary = output + ".part";
  if (!png_image_write_to_file(&png, temporary.c_str(), 0, montage.Pixels.data(), 0, nullptr)) {
    error = png.message;
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    error = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

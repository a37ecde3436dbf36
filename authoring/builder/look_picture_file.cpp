#include "builder/look_picture_file.h"

#include <stdexcept>

#include "builder/build_package.h"
#include "builder/palette_reduction.h"
#include "builder/picture_file.h"

namespace lading::authoring {

writer::Bytes AtPictureBits(const writer::Bytes& dib, int32_t bits) {
  // A palette of the publisher's own may use the 20 entries that Windows reserves on a
  // 256-colour display, where the engine puts the system's colours instead: every picture
  // is therefore reduced again, which keeps the colours exactly when there are few.
  if (bits != 8) return dib;
  return EightBitDib(PixelsOfDib(dib));
}

writer::Bytes LookPictureDib(const LookPicture& picture, const std::string& key, uint32_t ground, int32_t bits) {
  writer::Bytes file = ReadWholeFile(picture.path, picture.line);
  try {
    return AtPictureBits(PackedDibOfPictureFile(file, ground == kSystemColour ? 0x00FFFFFF : ground), bits);
  } catch (const std::invalid_argument& e) {
    throw BuildError("look." + key + ": " + picture.path + " " + e.what(), picture.line);
  }
}

}  // namespace lading::authoring

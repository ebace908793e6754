/*
 * Chooses the reader for a file by its first bytes, trying JPEG, TIFF, PNG, WebP and ISO boxes in
 * that order, and returns the first match's moment; a head that none of them recognise raises
 * kNotAPhoto.
 */
#include "phototime/photo_taken.h"

#include <string>

#include "phototime/exif_times.h"
#include "phototime/isobmff_taken.h"
#include "phototime/photo_containers.h"

namespace {

bool LooksLikeTiff(std::string_view head) {
    // TIFF's "II*\0" and "MM\0*", Olympus' "IIRO" and "IIRS", Panasonic's "IIU\0".
    for (std::string_view start :
         {std::string_view("II*\0", 4), std::string_view("MM\0*", 4), std::string_view("IIRO"),
          std::string_view("IIRS"), std::string_view("IIU\0", 4)})
        if (head.starts_with(start))
            return true;
    return false;
}

}  // namespace

TTakenMoment PhotoTakenMoment(TFileBytes& file) {
    const std::string_view head = file.Head();
    if (LooksLikeJpeg(head))
        return JpegTakenMoment(file);
    if (LooksLikeTiff(head))
        return TakenMomentFromTiff(file, 0, file.Size());
    if (LooksLikePng(head))
        return PngTakenMoment(file);
    if (LooksLikeWebp(head))
        return WebpTakenMoment(file);
    if (LooksLikeIsoBoxes(head))
        return IsoBoxesTakenMoment(file);
    throw ETakenMomentError(std::string(kNotAPhoto));
}

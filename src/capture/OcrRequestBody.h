#pragma once

#include "capture/OcrFormat.h"
#include "platform/ui/Image.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace pellwick {

/// The JSON body of an OCR request: the picture as a JPEG data URL, the output formats and the
/// kind of recognition.
struct OcrRequestBody {
    /// The parameters object: "url", "formats" and "ocr".
    nlohmann::json parameters;

    /// The displayed pixels of `image` as JPEG at quality 0.5 inside a "data:image/jpeg;base64,"
    /// URL; nothing when the image cannot be encoded (a null image).
    static std::optional<std::string> jpegDataUrl(const Image& image);

    /// The body for `image`, or nothing when the image cannot be encoded.
    static std::optional<OcrRequestBody> make(const Image& image,
                                              const std::vector<OcrFormat>& formats);

    /// The compact serialised body that goes on the wire.
    QByteArray serialized() const;
    /// The parameters as the debug log shows them: the image is left out.
    nlohmann::json parametersForLog() const;
};

} // namespace pellwick

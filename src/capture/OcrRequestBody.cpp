/*
 * Builds and serialises the JSON body of an OCR request, failing only when the picture yields no
 * JPEG.
 */
#include "capture/OcrRequestBody.h"

namespace pellwick {

std::optional<std::string> OcrRequestBody::jpegDataUrl(const Image& image) {
    if (image.isNull())
        return std::nullopt;
    const auto jpeg = image.jpegData(0.5);
    // An image that encodes to no bytes is treated like a null one, so no body is ever made with
    // an empty picture.
    if (jpeg.isEmpty())
        return std::nullopt;
    const auto base64 = jpeg.toBase64();
    std::string url = "data:image/jpeg;base64,";
    url.append(base64.constData(), size_t(base64.size()));
    return url;
}

std::optional<OcrRequestBody> OcrRequestBody::make(const Image& image,
                                                   const std::vector<OcrFormat>& formats) {
    auto url = jpegDataUrl(image);
    if (!url)
        return std::nullopt;
    return OcrRequestBody{{
        {"url", std::move(*url)},
        {"formats", formatsObject(formats)},
        {"ocr", nlohmann::json::array({"math"})},
    }};
}

QByteArray OcrRequestBody::serialized() const {
    return QByteArray::fromStdString(parameters.dump());
}

nlohmann::json OcrRequestBody::parametersForLog() const {
    // Works on a copy, so the body that is sent keeps its picture.
    auto shown = parameters;
    shown["url"] = "...";
    return shown;
}

} // namespace pellwick

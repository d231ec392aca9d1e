/*
 * Checks the OCR request body: the formats list folds into a JSON object, and the serialized body
 * carries the image upright as a JPEG data URL, along with the formats and an ocr list.
 */
#include "capture/OcrRequestBody.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace pellwick;

// Each format sets one key, and a later entry for the same key replaces an earlier one: raw
// followed by defaultValue leaves latex as "default", and an empty list gives an empty object.
TEST(OcrRequestBody, FormatsFollowListOrderWithLaterKeysWinning) {
    using nlohmann::json;
    struct Case {
        std::vector<OcrFormat> formats;
        json expected;
    };
    const Case cases[] = {
        {{}, json::object()},
        {{FormatLatex::simplified, FormatMathml::on, FormatAnswerSyntax::on},
         {{"latex", "simplified"}, {"mathml", true}, {"answer_syntax", true}}},
        {{FormatLatex::raw, FormatMathml::on, FormatLatex::defaultValue},
         {{"latex", "default"}, {"mathml", true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatsObject(c.formats), c.expected) << c.expected.dump();
}

TEST(OcrRequestBody, CarriesTheImageAsAJpegDataUrl) {
    QImage image(37, 21, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // A single black pixel must survive JPEG compression darker than mid-gray, which shows that
    // the image content is sent and not just its size.
    image.setPixelColor(5, 5, Qt::black);

    const auto body = OcrRequestBody::make(Image(image), {FormatLatex::raw});
    ASSERT_TRUE(body);
    const auto wire = nlohmann::json::parse(body->serialized().toStdString());
    EXPECT_EQ(wire.size(), 3u);
    EXPECT_EQ(wire["formats"], (nlohmann::json{{"latex", "raw"}}));
    EXPECT_EQ(wire["ocr"], nlohmann::json::array({"math"}));
    EXPECT_EQ(body->serialized().count('\n'), 0);

    const auto url = QByteArray::fromStdString(wire["url"].get<std::string>());
    const QByteArray prefix = "data:image/jpeg;base64,";
    ASSERT_TRUE(url.startsWith(prefix));
    const auto base64 = url.mid(prefix.size());
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    const auto jpeg = QImage::fromData(*decoded, "JPEG");
    EXPECT_EQ(jpeg.size(), image.size());
    EXPECT_LT(qGray(jpeg.pixel(5, 5)), 128);

    // The logged copy swaps the url for "..." and keeps formats as they were sent.
    const auto logged = body->parametersForLog();
    EXPECT_EQ(logged["url"], "...");
    EXPECT_EQ(logged["formats"], wire["formats"]);

    EXPECT_FALSE(OcrRequestBody::make(Image(), {}));

    // A sideways photograph is sent upright, as it is shown.
    const auto turned = OcrRequestBody::jpegDataUrl(Image(image, 1.0, ImageOrientation::Left));
    ASSERT_TRUE(turned);
    const auto turnedJpeg =
        QByteArray::fromBase64(QByteArray::fromStdString(*turned).mid(prefix.size()));
    EXPECT_EQ(QImage::fromData(turnedJpeg, "JPEG").size(), image.size().transposed());
}

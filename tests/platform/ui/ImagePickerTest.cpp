#include "platform/ui/ImagePicker.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/PicturesFolder.h"

#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

struct Outcome {
    std::string kind;
    QSize size;
    int error = 0; // the picture reader's code, when unreadable
};

Outcome pickWith(ImagePicker::Chooser chooser) {
    ImagePicker::ScopedChooser scoped(std::move(chooser));
    Outcome outcome;
    ImagePicker::pick({
        [&](const Image& image) {
            outcome = {"picked", image.bitmap().size()};
        },
        [&] {
            outcome = {"cancelled", {}};
        },
        [&](const QString&, const Error& error) {
            EXPECT_EQ(error.domain, kPictureFileErrorDomain);
            EXPECT_FALSE(error.localizedDescription.isEmpty());
            outcome = {"unreadable", {}, error.code};
        },
    });
    return outcome;
}

TEST(ImagePickerTest, AnswersThroughOneCallbackWithThePictureReadersLimits) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    const QString picture = dir.filePath("formula.png");
    QImage(30, 20, QImage::Format_RGB32).save(picture);
    // 48 megapixels, as phones take them: more than Qt reads by default, within our limit.
    const QByteArray photo = test::blackPhotograph(QSize(8000, 6000));

    struct Case {
        std::optional<QString> path;
        Outcome outcome;
    };
    const Case cases[] = {
        {picture, {"picked", QSize(30, 20)}},
        {write("phone.jpg", photo), {"picked", QSize(8000, 6000)}},
        {std::nullopt, {"cancelled", {}}},
        {write("notes.png", "not a picture"),
         {"unreadable", {}, int(PictureFileError::NotReadable)}},
        {dir.filePath("missing.png"), {"unreadable", {}, int(PictureFileError::NotReadable)}},
        {write("cut.jpg", photo.left(photo.size() * 2 / 3)),
         {"unreadable", {}, int(PictureFileError::Truncated)}},
        {write("huge.jpg", test::jpegClaiming(QSize(10000, 10000))),
         {"unreadable", {}, int(PictureFileError::TooLarge)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.value_or("(cancel)").toStdString());
        const Outcome outcome = pickWith([&] { return c.path; });
        EXPECT_EQ(outcome.kind, c.outcome.kind);
        EXPECT_EQ(outcome.size, c.outcome.size);
        EXPECT_EQ(outcome.error, c.outcome.error);
    }
}

TEST(ImagePickerTest, DialogsStartInThePicturesFolderOrAtHome) {
    QTemporaryDir home;
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    EXPECT_EQ(picturesFolder(), QDir::homePath()) << "no pictures folder";
    ASSERT_TRUE(QDir(home.path()).mkdir("Pictures"));
    EXPECT_EQ(picturesFolder(), QDir(home.path()).filePath("Pictures"));
    qputenv("HOME", previous);
}

TEST(ImagePickerTest, FilterNamesCommonPictureFormats) {
    const QString filter = ImagePicker::nameFilter();
    EXPECT_TRUE(filter.contains("*.png"));
    EXPECT_TRUE(filter.contains("*.jpg"));
    EXPECT_FALSE(ImagePicker::isAvailable()); // no display for a dialog under the test launcher
    ImagePicker::ScopedChooser scoped([] { return std::optional<QString>(); });
    EXPECT_TRUE(ImagePicker::isAvailable());
}

} // namespace
} // namespace pellwick

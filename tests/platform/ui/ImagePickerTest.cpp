#include "platform/ui/ImagePicker.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/PicturesFolder.h"

#include "TestPictures.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

struct Outcome {
    std::string kind;
    QSize size;
    int error = 0; // the picture reader's code, when unreadable
};

// Picks, and counts the calls of `reading`; the answer is waited for on the main queue.
Outcome pickWith(ImagePicker::Chooser chooser, int* reading = nullptr) {
    ImagePicker::ScopedChooser scoped(std::move(chooser));
    std::optional<Outcome> outcome;
    ImagePicker::pick({
        [reading] {
            if (reading)
                ++*reading;
        },
        [&](const Image& image, const Image&) {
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
    EXPECT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(Outcome{"none", {}});
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return file.fileName();
}

TEST(ImagePickerTest, AnswersThroughOneCallbackWithThePictureReadersLimits) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("formula.png");
    QImage(30, 20, QImage::Format_RGB32).save(picture);
    // 48 megapixels, as phones take them: more than Qt reads by default, within our limit, and
    // read at half its width and height.
    const QByteArray photo = test::blackPhotograph(QSize(8000, 6000));

    struct Case {
        std::optional<QString> path;
        Outcome outcome;
        int reading;
    };
    const Case cases[] = {
        {picture, {"picked", QSize(30, 20)}, 1},
        {write(dir, "phone.jpg", photo), {"picked", QSize(4000, 3000)}, 1},
        {write(dir, "phone-12mp.jpg", test::blackPhotograph(QSize(4032, 3024))),
         {"picked", QSize(4032, 3024)},
         1},
        {std::nullopt, {"cancelled", {}}, 0},
        {write(dir, "notes.png", "not a picture"),
         {"unreadable", {}, int(PictureFileError::NotReadable)},
         1},
        {dir.filePath("missing.png"), {"unreadable", {}, int(PictureFileError::NotReadable)}, 1},
        {write(dir, "empty.jpg", {}), {"unreadable", {}, int(PictureFileError::NotReadable)}, 1},
        {write(dir, "cut.jpg", photo.left(photo.size() * 2 / 3)),
         {"unreadable", {}, int(PictureFileError::Truncated)},
         1},
        {write(dir, "huge.jpg", test::jpegClaiming(QSize(10000, 10000))),
         {"unreadable", {}, int(PictureFileError::TooLarge)},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.value_or("(cancel)").toStdString());
        int reading = 0;
        const Outcome outcome = pickWith([&] { return c.path; }, &reading);
        EXPECT_EQ(outcome.kind, c.outcome.kind);
        EXPECT_EQ(outcome.size, c.outcome.size);
        EXPECT_EQ(outcome.error, c.outcome.error);
        EXPECT_EQ(reading, c.reading);
    }
}

// The file is read on the program's worker pool: while its threads are all held, the main
// thread says it is reading and answers nothing, and answers once they are let go.
TEST(ImagePickerTest, ReadsThePictureOffTheMainThread) {
    QTemporaryDir dir;
    const QString path = write(dir, "phone.jpg", test::blackPhotograph(QSize(800, 600)));
    ImagePicker::ScopedChooser scoped([&] { return std::optional<QString>(path); });
    int reading = 0;
    std::optional<QSize> picked;
    {
        test::HeldPool pool;
        ImagePicker::pick(
            {[&] { ++reading; },
             [&](const Image& image, const Image&) { picked = image.bitmap().size(); },
             {},
             {}});
        EXPECT_EQ(reading, 1);
        EXPECT_TRUE(test::drainMainQueueToEmpty());
        EXPECT_FALSE(picked) << "the picture was read on the main thread";
    }
    ASSERT_TRUE(test::processEventsUntil([&] { return picked.has_value(); }));
    EXPECT_EQ(*picked, QSize(800, 600));
}

// With the pixels it is shown in, the picture comes with a copy fitted to them.
TEST(ImagePickerTest, GivesACopyFittedToThePixelsShown) {
    QTemporaryDir dir;
    const QString path = write(dir, "phone.jpg", test::blackPhotograph(QSize(800, 600)));
    ImagePicker::ScopedChooser scoped([&] { return std::optional<QString>(path); });
    std::optional<std::pair<Image, Image>> picked;
    ImagePicker::Callbacks callbacks;
    callbacks.picked = [&](const Image& image, const Image& shown) { picked = {image, shown}; };
    callbacks.shownPixels = QSize(200, 400);
    ImagePicker::pick(callbacks);
    ASSERT_TRUE(test::processEventsUntil([&] { return picked.has_value(); }));
    EXPECT_EQ(picked->first.bitmap().size(), QSize(800, 600));
    EXPECT_EQ(picked->second.bitmap().size(), QSize(200, 150));
    EXPECT_EQ(picked->second.size(), picked->first.size());
}

// Qt's dialog writes its settings and waits for the disk when it goes: the dialog is kept between
// picks, so that choosing writes no file, and the name typed for one pick is gone at the next.
TEST(ImagePickerTest, TheDialogIsKeptBetweenPicksAndClosingItWritesNothing) {
    QTemporaryDir dir, config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    const QString pictures[] = {dir.filePath("a.png"), dir.filePath("b.png")};
    QImage(30, 20, QImage::Format_RGB32).save(pictures[0]);
    QImage(40, 10, QImage::Format_RGB32).save(pictures[1]);

    std::vector<QPointer<QFileDialog>> shown;
    for (const QString& picture : pictures) {
        // The dialog runs its own loop; this answers it from there, as a user would.
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(window);
                    dialog && dialog->isVisible()) {
                    shown.push_back(dialog);
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_TRUE(name);
                    EXPECT_TRUE(name->text().isEmpty()) << "left from the pick before";
                    name->clearFocus(); // the dialog leaves a focused name as typed
                    dialog->selectFile(picture);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
        });
        std::optional<QSize> picked;
        ImagePicker::pick(
            {{},
             [&](const Image& image, const Image&) { picked = image.bitmap().size(); },
             {},
             {}});
        ASSERT_TRUE(test::processEventsUntil([&] { return picked.has_value(); }));
        EXPECT_EQ(*picked, QImage(picture).size());
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0] && shown[0] == shown[1]) << "a new dialog for each pick";
    EXPECT_TRUE(QDir(config.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "closing the dialog wrote its settings";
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

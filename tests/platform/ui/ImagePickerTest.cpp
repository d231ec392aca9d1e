#include "platform/ui/ImagePicker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

struct Outcome {
    std::string kind;
    QSize size;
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
        [&](const QString&) {
            outcome = {"unreadable", {}};
        },
    });
    return outcome;
}

TEST(ImagePickerTest, AnswersThroughOneCallback) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("formula.png");
    QImage(30, 20, QImage::Format_RGB32).save(picture);
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    struct Case {
        std::optional<QString> path;
        std::string kind;
        QSize size;
    };
    const Case cases[] = {
        {picture, "picked", QSize(30, 20)},
        {std::nullopt, "cancelled", {}},
        {text, "unreadable", {}},
        {dir.filePath("missing.png"), "unreadable", {}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = pickWith([&] { return c.path; });
        EXPECT_EQ(outcome.kind, c.kind) << c.path.value_or("(cancel)").toStdString();
        EXPECT_EQ(outcome.size, c.size);
    }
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

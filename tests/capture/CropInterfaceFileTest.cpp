/*
 * Checks that the crop widgets behave correctly when built from an interface file. Each view type
 * that can only be made in code must abort when a file tries to create it. A picker described in a
 * file must pick up its picture, line colour, zoom and crop settings from the file's properties.
 */
#include "capture/widgets/CropPickerView.h"
#include "capture/widgets/CropView.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/InterfaceFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace pellwick {
namespace {

TEST(CropInterfaceFile, ViewsMadeOnlyInCodeStopTheProgram) {
    for (const char* name : {"CropControl", "CropControlCorner", "CropControlOverlay", "LineButton",
                             "LineView", "EdgeView", "SideView"}) {
        SCOPED_TRACE(name);
        const auto file = InterfaceFile::fromData(
            QStringLiteral(R"({"objects": [{"class": "%1"}]})").arg(name).toUtf8(), "C");
        ASSERT_TRUE(file);
        // The death message is matched as a regular expression, so the parentheses are escaped.
        EXPECT_DEATH((void)file->instantiate(), "init\\(coder:\\) has not been implemented");
    }
}

TEST(CropInterfaceFile, PickerTakesItsPictureColoursAndZoomBoundsFromAFile) {
    // Setting the main path lets the picture name resolve against the build folder, and clearing
    // it once the picker exists leaves no main path behind.
    Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
    const auto file = InterfaceFile::fromData(R"({"objects": [{"class": "CropPickerView",
        "properties": {"frame": [0, 0, 300, 400], "image": "splash_logo",
                       "cropLineColor": "#ff0000",
                       "scrollMaximumZoomScale": 3,
                       "isCrop": false}}]})",
                                              "Picker");
    ASSERT_TRUE(file) << file.error().toStdString();
    auto made = file->instantiate();
    ASSERT_TRUE(made) << made.error().toStdString();
    ASSERT_EQ(made->size(), 1u);
    // The unique_ptr takes the one instantiated object so the test frees it at its end.
    std::unique_ptr<CropPickerView> picker(qobject_cast<CropPickerView*>(made->front()));
    ASSERT_TRUE(picker);
    Bundle::setMainPath({});
    EXPECT_FALSE(picker->image().isNull());
    EXPECT_EQ(picker->cropView()->alpha(), 1) << "a picture brings the crop tools out";
    EXPECT_EQ(picker->cropView()->lineColor(), QColor(Qt::red));
    EXPECT_EQ(picker->scrollMaximumZoomScale(), 3);
    // The file gives no minimum, so this checks that the picker keeps its own minimum of 0.3.
    EXPECT_EQ(picker->scrollMinimumZoomScale(), 0.3);
    EXPECT_FALSE(picker->isCrop());
    // With isCrop false in the file, the crop view is hidden even though a picture is set.
    EXPECT_TRUE(picker->cropView()->isHidden());
    EXPECT_EQ(picker->backgroundColor().alpha(), 0);
}

} // namespace
} // namespace pellwick

// The program's view classes are made from interface files by name alone. Nothing here refers
// to them in code, so this also shows that their registrations survive linking.

#include "platform/ui/InterfaceFile.h"

#include <gtest/gtest.h>

#include <QColor>

#include <memory>

namespace pellwick {
namespace {

// Each case wraps one class name and its JSON properties into an interface file holding a single
// object, builds it, and reads one property back through the meta-object; the class name that
// comes back must carry the pellwick namespace prefix.
TEST(InterfaceClassesTest, EachViewClassIsMadeFromAFileWithItsProperties) {
    struct Case {
        const char* cls;
        const char* properties; // a JSON object
        const char* property;   // read back through the meta-object
        QVariant expected;
    };
    // The expected QVariant holds the type compared against: 7.0 is a double for lineWidth, and
    // "#ff0000" has to read back as QColor(Qt::red).
    const Case cases[] = {
        {"CircularProgress", R"({"lineWidth": 7, "showGuide": true})", "lineWidth", 7.0},
        {"CircularShapeView", R"({"radius": 4, "endAngle": 3.5})", "endAngle", 3.5},
        {"OverlayView", R"({"frame": [0, 0, 30, 20]})", "frame", QRectF(0, 0, 30, 20)},
        {"CameraShutterButton", R"({"isBlue": true})", "isBlue", true},
        {"CameraFlashButton", R"({"enabled": false})", "enabled", false},
        {"CameraToggleButton", R"({"tag": 3})", "tag", 3},
        {"CameraDismissButton", R"({"alpha": 0.5})", "alpha", 0.5},
        {"CameraFocalReticule", R"({"hidden": true})", "hidden", true},
        {"LaunchCameraButton", R"({"title": "Launch Camera"})", "title", "Launch Camera"},
        {"MathLabel", R"({"latex": "x^2", "fontSize": 30, "textColor": "#ff0000"})", "textColor",
         QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // %1 becomes the quoted class name and %2 the raw JSON object, inserted without quotes so
        // that it stays an object.
        const QString json = QStringLiteral(R"({"objects": [{"class": "%1", "properties": %2}]})")
                                 .arg(QLatin1String(c.cls), QLatin1String(c.properties));
        const auto file = InterfaceFile::fromData(json.toUtf8(), c.cls);
        ASSERT_TRUE(file) << file.error().toStdString();
        auto made = file->instantiate();
        ASSERT_TRUE(made) << made.error().toStdString();
        ASSERT_EQ(made->size(), 1u);
        // The unique_ptr takes ownership of the one made object, so each case frees it when it
        // ends.
        std::unique_ptr<QObject> object(made->front());
        EXPECT_EQ(QString::fromLatin1(object->metaObject()->className()),
                  QStringLiteral("pellwick::%1").arg(QLatin1String(c.cls)));
        EXPECT_EQ(object->property(c.property), c.expected);
    }
}

} // namespace
} // namespace pellwick

#include "GridScreenFixture.h"
#include "shell/theme/Theme.h"

#include <QDir>
#include <QImage>
#include <QSet>

namespace {

// Writes pictures of a tile grid and a column grid in both idioms next to the test binary, for review.
class ScreenshotTest : public GridScreenFixture {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        definitions.insert(QStringLiteral("SCREEN_TILES"), [] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_TILES");
            screen->title = QStringLiteral("Databases");
            screen->dataController = QStringLiteral("TileListController");
            screen->rowView = QStringLiteral("GenericRowViewController");
            screen->disclosure = true;
            return screen;
        });
    }

    void shoot(const QString& screenId, QSize size, const QString& file) {
        MainCollectionViewController* grid = open(screenId, size);
        ASSERT_NE(grid, nullptr);
        const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(file);
        // Pending layout requests (the hidden toolbar's space) are settled before the picture.
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        const QImage read(path);
        EXPECT_EQ(read.size(), window->size());
        // Something was drawn: rows, texts and images, not a flat picture.
        QSet<QRgb> colours;
        for (int y = 0; y < read.height(); y += 7)
            for (int x = 0; x < read.width(); x += 7)
                colours.insert(read.pixel(x, y));
        EXPECT_GT(colours.size(), 8);
        window.reset();
    }
};

TEST_F(ScreenshotTest, writesTileAndColumnGridsInBothIdioms) {
    // Enough tiles and rows for a vertical scroll bar, which nothing may sit under.
    rowCount = 40;
    const QStringList texts = TileListController::texts;
    for (int i = 0; i < 40; ++i)
        TileListController::texts.append(QStringLiteral("database %1").arg(i));
    shoot(QStringLiteral("SCREEN_TILES"), kPhone, QStringLiteral("grid-tiles-phone.png"));
    shoot(QStringLiteral("SCREEN_TILES"), kPad, QStringLiteral("grid-tiles-pad.png"));
    TileListController::texts = texts;
    shoot(QStringLiteral("SCREEN_TABLES"), kPhone, QStringLiteral("grid-columns-phone.png"));
    shoot(QStringLiteral("SCREEN_TABLES"), kPad, QStringLiteral("grid-columns-pad.png"));
}

// The same column grid with its toolbar in a dark and a light theme; the bars must differ.
TEST_F(ScreenshotTest, writesThemedColumnGridsWithToolbarsInADarkAndALightTheme) {
    struct Look {
        const char* bar;
        const char* accent;
        const char* file;
    };
    definitions.insert(QStringLiteral("SCREEN_THEMED"), [] {
        auto screen = tableScreen();
        screen->id = QStringLiteral("SCREEN_THEMED");
        const quint32 buttons[] = {1, 2, 3, 4, 7, 40};
        screen->buttonBits = BitManager::createButtonVector(buttons, 6);
        return screen;
    });
    QList<QRgb> barColours;
    for (const Look& look :
         {Look{"Purple", "Orange", "grid-dark.png"}, Look{"White", "Blue", "grid-light.png"}}) {
        SCOPED_TRACE(look.file);
        UserDefaults::standard().setObject(QStringLiteral("bartheme"), QString::fromLatin1(look.bar));
        UserDefaults::standard().setObject(QStringLiteral("imagetheme"), QString::fromLatin1(look.accent));
        Theme::setCurrent(Theme::getDefaultTheme());
        shoot(QStringLiteral("SCREEN_THEMED"), kPad, QString::fromLatin1(look.file));
        const QImage picture(
            QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QString::fromLatin1(look.file)));
        barColours.append(picture.pixel(2, picture.height() - 3)); // the bottom toolbar's edge
    }
    Theme::setCurrent(nullptr);
    ASSERT_EQ(barColours.size(), 2);
    EXPECT_NE(barColours[0], barColours[1]);
}

} // namespace

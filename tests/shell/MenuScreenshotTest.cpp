#include "ShellTestSupport.h"
#include "platform/Device.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/tabs/MultiTabView.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One tab's page: a line of text on the screen's background.
class PageController : public ViewController {
public:
    explicit PageController(const QString& text) : text_(text) {}

protected:
    void loadView() override {
        auto* view = new QWidget;
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        auto* layout = new QVBoxLayout(view);
        auto* label = new QLabel(text_);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setView(view);
    }

private:
    QString text_;
};

// Writes pictures of menus and the tab strip next to the test binary, for review.
class MenuScreenshotTest : public ThemedFixture {
protected:
    void SetUp() override {
        ThemedFixture::SetUp();
        theme_ = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
    }
    void TearDown() override {
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    static QString path(const QString& file) {
        return QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(file);
    }

    // Saves the widget's picture and checks that something was drawn.
    static QImage save(QWidget* widget, const QString& file) {
        QCoreApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        EXPECT_TRUE(picture.save(path(file))) << file.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 4) << file.toStdString();
        return picture;
    }

    std::shared_ptr<Theme> theme_;
};

TEST_F(MenuScreenshotTest, writesAFourTabStripInBothIdioms) {
    struct Look {
        Device::Idiom idiom;
        QSize size;
        const char* file;
    };
    for (const Look& look : {Look{Device::Idiom::Phone, {390, 300}, "tabs-phone.png"},
                             Look{Device::Idiom::Pad, {1024, 300}, "tabs-pad.png"}}) {
        SCOPED_TRACE(look.file);
        Device::setOverrideForTesting(QSizeF(look.size), look.idiom);
        BaseViewController screen;
        screen.view()->resize(look.size);
        screen.view()->show();
        auto* strip = new MultiTabView(&screen);
        for (int i = 1; i <= 4; ++i)
            strip->addPage(new PageController(QStringLiteral("Results of query %1").arg(i)),
                           QStringLiteral("Query %1").arg(i));
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->currentIndex() == 3; }, 2000));
        strip->selectTab(1);
        const QImage picture = save(screen.view(), QString::fromLatin1(look.file));
        // The shown tab stands out in the bar colour; the others are dimmed.
        const QPoint shown = strip->cellForItem(1)->geometry().center() + strip->geometry().topLeft();
        EXPECT_TRUE(sameColor(picture.pixelColor(shown.x(), 27), theme_->toolbarColor()));
        const QPoint other = strip->cellForItem(0)->geometry().center() + strip->geometry().topLeft();
        EXPECT_TRUE(sameColor(picture.pixelColor(other.x(), 27), theme_->dimmedToolbarColor()));
        // Its title is drawn in the label colour.
        int titlePixels = 0;
        for (int x = shown.x() - 40; x < shown.x() + 40; ++x)
            for (int y = 5; y < 25; ++y)
                titlePixels += colorNear(picture.pixelColor(x, y), 255, 255, 255, 30) ? 1 : 0;
        EXPECT_GT(titlePixels, 20);
    }
}

} // namespace

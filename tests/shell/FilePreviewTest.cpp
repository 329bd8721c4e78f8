/*
 * Checks how a file, resource or cloud document is previewed from a screen: which kind it gets,
 * which widget shows it, and whether the preview is pushed on the navigation stack, passed to the
 * desktop or held back. openScreen puts a screen in a window and createPreviewController starts
 * the preview. Content may load later, so tests wait on contentLoaded before they look at
 * contentView. The catcher records URLs sent to the desktop, so an empty list means that none left
 * the app.
 */
#include "PopoverTestSupport.h"
#include "WebBrowserTestSupport.h"
#include "platform/CloudDocuments.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ui/WebView.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/web/CloudDocumentRetriever.h"
#include "shell/web/ImagePreviewView.h"
#include "shell/web/VantelPreviewController.h"
#include "support/DesktopUrlCatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <functional>

namespace {

class FilePreviewTest : public PopupWindowFixture {
protected:
    void TearDown() override {
        // The retriever is static and a test's lambda may refer to locals that are gone by now, so
        // it is cleared before the rest is torn down.
        CloudDocumentRetriever::setRetriever({});
        PopupWindowFixture::TearDown();
    }

    // A screen controller as the root of a window's navigation stack.
    BaseViewController* openScreen() {
        openWindow(kPhone, Device::Idiom::Phone);
        auto* screen = new BaseViewController;
        window->navigationController()->setRootViewController(screen);
        return screen;
    }

    NavigationController* navigation() const { return window->navigationController(); }

    // Runs the event loop until the content is loaded, for at most 5 seconds, and returns false on
    // timeout. The message for a missing file counts as loaded content too.
    static bool contentLoaded(VantelPreviewController* preview) {
        return QTest::qWaitFor([preview] { return preview->isContentLoaded(); }, 5000);
    }

    // QPdfWriter opens with a first page, so newPage is called only ahead of the later ones: for 2
    // pages it draws Page 1, breaks, then draws Page 2. Painter and writer are destroyed on
    // return, which finishes the file before the caller reads it.
    QString writePdf(const QString& name, int pages) {
        const QString path = files.path(name);
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(page + 1));
        }
        return path;
    }

    LocalPages files;
    DesktopUrlCatcher catcher;
};

// Text, pages, images and PDF documents show in the app, pushed on the screen's stack.
TEST_F(FilePreviewTest, showsTextPagesImagesAndPdfDocumentsInTheApp) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(files.path(QStringLiteral("picture.png"))));
    struct Case {
        QString name;
        FilePreviewKind kind;
        // Returns void because the ASSERT macros need that; a failed one leaves only the lambda,
        // and the loop goes on.
        std::function<void(VantelPreviewController*)> check;
    };
    files.write(QStringLiteral("notes.txt"), "line one\nline two\n");
    files.write(QStringLiteral("rows.csv"), "a,b\n1,2\n");
    // The bytes e9 and e8 are é and è in Latin-1 but are not valid UTF-8 here, so the preview has
    // to fall back to a one-byte encoding to show them.
    files.write(QStringLiteral("latin.txt"), "caf\xe9 cr\xe8me\n");
    files.write(QStringLiteral("guide.html"),
                "<html><head><title>Guide</title></head><body>Read me</body></html>");
    writePdf(QStringLiteral("manual.pdf"), 2);
    const QList<Case> cases = {
        {QStringLiteral("notes.txt"), FilePreviewKind::Text,
         [](VantelPreviewController* preview) {
             auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
             ASSERT_NE(text, nullptr);
             EXPECT_TRUE(text->isReadOnly());
             EXPECT_EQ(text->toPlainText(), QStringLiteral("line one\nline two\n"));
         }},
        {QStringLiteral("rows.csv"), FilePreviewKind::Text,
         [](VantelPreviewController* preview) {
             auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->toPlainText(), QStringLiteral("a,b\n1,2\n"));
         }},
        {QStringLiteral("latin.txt"), FilePreviewKind::Text,
         [](VantelPreviewController* preview) {
             auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->toPlainText(), QStringLiteral("café crème\n"));
         }},
        {QStringLiteral("guide.html"), FilePreviewKind::Html,
         [](VantelPreviewController* preview) {
             auto* page = qobject_cast<WebView*>(preview->contentView());
             ASSERT_NE(page, nullptr);
             // This title comes from the page's head; the preview's own title is still the file
             // name, guide.html.
             EXPECT_EQ(page->pageTitle(), QStringLiteral("Guide"));
         }},
        {QStringLiteral("picture.png"), FilePreviewKind::Image,
         [](VantelPreviewController* preview) {
             auto* image = qobject_cast<ImagePreviewView*>(preview->contentView());
             ASSERT_NE(image, nullptr);
             EXPECT_EQ(image->image().size(), QSize(40, 30));
         }},
        {QStringLiteral("manual.pdf"), FilePreviewKind::Pdf,
         [](VantelPreviewController* preview) {
             auto* pdf = qobject_cast<QPdfView*>(preview->contentView());
             ASSERT_NE(pdf, nullptr);
             ASSERT_NE(pdf->document(), nullptr);
             EXPECT_EQ(pdf->document()->pageCount(), 2);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        BaseViewController* screen = openScreen();
        VantelPreviewController* preview = VantelPreviewController::createPreviewController(
            QUrl::fromLocalFile(files.path(each.name)), screen);
        EXPECT_TRUE(screen->popFromVantelPreview);
        EXPECT_EQ(navigation()->topViewController(), preview);
        EXPECT_EQ(preview->kind(), each.kind);
        EXPECT_EQ(preview->title(), each.name);
        ASSERT_TRUE(contentLoaded(preview));
        each.check(preview);
        EXPECT_EQ(preview->contentView()->accessibleName(), each.name);
        window.reset();
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// The application's own files (the user guide among them) are previewed from its resources.
TEST_F(FilePreviewTest, showsTheApplicationsOwnResources) {
    BaseViewController* screen = openScreen();
    // A qrc URL has no local file path, so this covers reading from resources instead of from
    // disk.
    VantelPreviewController* guide = VantelPreviewController::createPreviewController(
        QUrl(QStringLiteral("qrc:/preview/user-guide.pdf")), screen);
    EXPECT_EQ(navigation()->topViewController(), guide);
    EXPECT_EQ(guide->kind(), FilePreviewKind::Pdf);
    ASSERT_TRUE(contentLoaded(guide));
    auto* pdf = qobject_cast<QPdfView*>(guide->contentView());
    ASSERT_NE(pdf, nullptr);
    ASSERT_NE(pdf->document(), nullptr);
    EXPECT_EQ(pdf->document()->pageCount(), 1);
    EXPECT_EQ(guide->title(), QStringLiteral("user-guide.pdf"));

    VantelPreviewController* readme = VantelPreviewController::createPreviewController(
        QUrl(QStringLiteral("qrc:/preview/readme.txt")), screen);
    ASSERT_TRUE(contentLoaded(readme));
    auto* text = qobject_cast<QPlainTextEdit*>(readme->contentView());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Read me first.\n"));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// Other types go to the desktop's program; nothing is pushed, the screen keeps the preview.
TEST_F(FilePreviewTest, otherTypesOpenWithTheDesktopProgram) {
    const QUrl archive =
        files.write(QStringLiteral("backup.zip"), QByteArray("PK\x03\x04", 4) + QByteArray(64, '\0'));
    BaseViewController* screen = openScreen();
    VantelPreviewController* preview = VantelPreviewController::createPreviewController(archive, screen);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->kind(), FilePreviewKind::Other);
    // Exactly one URL is handed over. The depth of 1 below is the screen alone, and the preview
    // lives on as the screen's child.
    EXPECT_EQ(catcher.opened, QList<QUrl>{archive});
    EXPECT_EQ(navigation()->depth(), 1);
    EXPECT_EQ(preview->parent(), screen);
    EXPECT_TRUE(screen->popFromVantelPreview);
}

// The file is never written. The preview is pushed all the same, and its content is a label with
// the message in place of a text view.
TEST_F(FilePreviewTest, aMissingFileIsShownAsAMessage) {
    BaseViewController* screen = openScreen();
    VantelPreviewController* preview = VantelPreviewController::createPreviewController(
        QUrl::fromLocalFile(files.path(QStringLiteral("gone.txt"))), screen);
    EXPECT_EQ(navigation()->topViewController(), preview);
    ASSERT_TRUE(contentLoaded(preview));
    auto* message = qobject_cast<QLabel*>(preview->contentView());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("could not be found")))
        << message->text().toStdString();
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// With no navigation controller there is nothing to push on, yet the preview is made and the flag
// set. The screen is its parent, so the preview is destroyed along with it.
TEST_F(FilePreviewTest, aScreenOutsideANavigationStackGetsThePreviewButNoPush) {
    const QUrl notes = files.write(QStringLiteral("notes.txt"), "text");
    BaseViewController screen;
    VantelPreviewController* preview = VantelPreviewController::createPreviewController(notes, &screen);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parent(), &screen);
    EXPECT_EQ(preview->navigationController(), nullptr);
    EXPECT_TRUE(screen.popFromVantelPreview);
}

// The preview takes the toolbar away; the screen shows its own again a moment after the return.
TEST_F(FilePreviewTest, theScreenShowsItsToolbarAgainAfterThePreviewIsClosed) {
    const QUrl notes = files.write(QStringLiteral("notes.txt"), "text");
    BaseViewController* screen = openScreen();
    screen->setToolbarItems({new QLabel(QStringLiteral("Item"))});
    navigation()->setToolbarHidden(false);
    VantelPreviewController::createPreviewController(notes, screen);
    EXPECT_TRUE(navigation()->isToolbarHidden());

    navigation()->popViewControllerAnimated(true);
    // Returning clears the flag at once, but the toolbar comes back only later: the check right
    // after the pop still finds it hidden, and the last one waits up to 3 seconds.
    EXPECT_FALSE(screen->popFromVantelPreview);
    EXPECT_TRUE(navigation()->isToolbarHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!navigation()->isToolbarHidden(), 3000);
}

TEST_F(FilePreviewTest, aLongTextShowsItsStartWithANote) {
    // Each line is 100 bytes with its line break, and the loop stops between 501 and 600 bytes
    // past the limit, so the text is certainly too long and still fits the reserved space.
    QByteArray line(99, 'x');
    line.append('\n');
    QByteArray content;
    content.reserve(VantelPreviewController::TextLimit + 1000);
    while (content.size() <= VantelPreviewController::TextLimit + 500)
        content.append(line);
    const QUrl big = files.write(QStringLiteral("huge.log"), content);
    BaseViewController* screen = openScreen();
    VantelPreviewController* preview = VantelPreviewController::createPreviewController(big, screen);
    ASSERT_TRUE(contentLoaded(preview));
    auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    // Cutting at the last line end within the limit gives up at most 99 characters; the lower
    // bound of 200 allows for that.
    EXPECT_LE(shown.size(), VantelPreviewController::TextLimit);
    EXPECT_GT(shown.size(), VantelPreviewController::TextLimit - 200);
    EXPECT_TRUE(shown.endsWith(u'\n'));
    EXPECT_NE(preview->view()->findChild<QLabel*>(QStringLiteral("previewNote")), nullptr);
}

// A file of one very long line is shown at once, in pieces, and a copy of it all is the file's text.
TEST_F(FilePreviewTest, aFileOfOneVeryLongLineIsShownInPiecesAndCopiedWhole) {
    // The first piece is var v0=f(é); with 13 bytes but 12 characters. With a two-byte é in each
    // piece, a cut between its bytes would show up as broken text in the copy.
    QByteArray line;
    for (int i = 0; line.size() < 2'000'000; ++i)
        line.append("var v" + QByteArray::number(i) + "=f(\xc3\xa9);");
    const QUrl minified = files.write(QStringLiteral("app.min.js"), line);
    BaseViewController* screen = openScreen();
    VantelPreviewController* preview = VantelPreviewController::createPreviewController(minified, screen);
    ASSERT_TRUE(contentLoaded(preview));
    auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
    ASSERT_NE(text, nullptr);
    // The file has no line break, so more than 100 blocks can only come from splitting; the copy
    // below must join them again without adding breaks.
    EXPECT_GT(text->document()->blockCount(), 100);
    text->selectAll();
    text->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(line));
}

// A cloud document is fetched first under the overlay; the preview comes back at once and is pushed only
// once the document is there.
TEST_F(FilePreviewTest, aCloudDocumentIsPushedOnlyAfterItWasFetched) {
    QList<CloudDocumentRetriever::Handler> pending;
    QStringList asked;
    // Keeps each handler instead of calling it, so the test decides when a fetch ends and can look
    // at the state in between.
    CloudDocumentRetriever::setRetriever([&](const QString& name, CloudDocumentRetriever::Handler handler) {
        asked << name;
        pending << std::move(handler);
    });
    QDir(CloudDocuments::documentsPath()).mkpath(QStringLiteral("."));
    const QString path = CloudDocumentRetriever::documentPath(QStringLiteral("report.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x,y\n");
    file.close();

    BaseViewController* screen = openScreen();
    const QPointer<VantelPreviewController> preview =
        VantelPreviewController::createPreviewController(QStringLiteral("report.csv"), true, screen);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->url, QUrl::fromLocalFile(path));
    // The fetch is still pending here: the name was asked for and the URL is set, but the screen
    // is still on top and one overlay is counted.
    EXPECT_EQ(asked, QStringList{QStringLiteral("report.csv")});
    EXPECT_EQ(navigation()->topViewController(), screen);
    QTRY_COMPARE_WITH_TIMEOUT(screen->hudCount, quint64(1), 3000);

    // True reports success, and the push happens inside this call; the overlay may go later, so
    // its count is waited for.
    pending.takeFirst()(true);
    EXPECT_EQ(navigation()->topViewController(), preview.data());
    QTRY_COMPARE_WITH_TIMEOUT(screen->hudCount, quint64(0), 3000);
    ASSERT_TRUE(contentLoaded(preview));

    // A failed fetch hides the overlay and pushes nothing.
    navigation()->popViewControllerAnimated(false);
    const QPointer<VantelPreviewController> failed =
        VantelPreviewController::createPreviewController(QStringLiteral("other.csv"), true, screen);
    // False reports a failed fetch: the preview remains as a child of the screen but does not
    // reach the stack.
    pending.takeFirst()(false);
    QTRY_COMPARE_WITH_TIMEOUT(screen->hudCount, quint64(0), 3000);
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_EQ(failed->parent(), screen);
    QFile::remove(path);
}

// Without the file browsers' fetch, the documents folder answers: a missing document or a name that is
// no plain file name is reported, and no preview is pushed.
TEST_F(FilePreviewTest, theLocalCloudFolderRefusesMissingDocumentsAndPathsOutOfIt) {
    RecordingAlertPresenter alerts;
    const QString outside = files.path(QStringLiteral("secret.txt"));
    files.write(QStringLiteral("secret.txt"), "secret");
    // The relative route leads to a file that exists, so a refusal must come from the name and not
    // from a missing document. The assertion makes sure that the name really climbs out of the
    // documents folder.
    const QString escape = QDir(CloudDocuments::documentsPath()).relativeFilePath(outside);
    ASSERT_TRUE(escape.startsWith(QStringLiteral("..")));
    BaseViewController* screen = openScreen();
    for (const QString& name : {QStringLiteral("missing.csv"), escape}) {
        SCOPED_TRACE(name.toStdString());
        alerts.clear();
        VantelPreviewController::createPreviewController(name, true, screen);
        QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 3000);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
        // A refusal must take the overlay down too, or the screen would stay covered.
        QTRY_COMPARE_WITH_TIMEOUT(screen->hudCount, quint64(0), 3000);
        EXPECT_EQ(navigation()->topViewController(), screen);
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// The preview is not shown and its file is not written: only the setting counts. One object has to
// give both answers, so the setting must be read at each call and not once at construction.
TEST_F(FilePreviewTest, hidesTheStatusBarUnlessTheSettingShowsIt) {
    VantelPreviewController preview(QUrl::fromLocalFile(files.path(QStringLiteral("a.txt"))));
    UserDefaults::standard().setObject(QStringLiteral("statusbar"), false);
    EXPECT_TRUE(preview.prefersStatusBarHidden());
    UserDefaults::standard().setObject(QStringLiteral("statusbar"), true);
    EXPECT_FALSE(preview.prefersStatusBarHidden());
}

TEST_F(FilePreviewTest, imagesAreScaledDownToFitButNeverUp) {
    ImagePreviewView view;
    view.resize(200, 200);
    QImage large(400, 300, QImage::Format_RGB32);
    view.setImage(large);
    // 400 x 300 is halved to 200 x 150 to fit the width, and centring leaves (200 - 150) / 2 = 25
    // above.
    EXPECT_EQ(view.imageRect(), QRect(0, 25, 200, 150));
    QImage small(50, 20, QImage::Format_RGB32);
    view.setImage(small);
    // 50 x 20 already fits and keeps its size: (200 - 50) / 2 = 75 to the left and (200 - 20) / 2
    // = 90 above.
    EXPECT_EQ(view.imageRect(), QRect(75, 90, 50, 20));
}

} // namespace

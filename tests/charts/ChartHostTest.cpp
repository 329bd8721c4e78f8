// The chart screen with the toolbar: its buttons, the chart mailed as "chart.png" and read back from
// the written mail by Python's email package, and the chart saved as a PNG through the save dialog.
#include "ChartFixtures.h"
#include "PilReader.h"
#include "charts/ChartHostViewController.h"
#include "charts/SimplePieChart.h"
#include "files/FilesFixture.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/web/VantelPreviewController.h"
#include "support/DesktopMailDouble.h"
#include "support/EventuallyAsserts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>

namespace {

// Replaces the desktop's mail hand-over with a recorder, so a test can send a chart and then open
// the written mail itself.
class ChartHostTest : public FilesFixture {
protected:
    // The base fixture comes first. Animations and the mail double are switched outside this
    // object, so they outlast it unless TearDown puts them back.
    void SetUp() override {
        FilesFixture::SetUp();
        PlotItem::setAnimationsAllowedForTesting(false);
        // The second callback stores the URL it is given and reports success, so sending ends as
        // if a mail program had taken the message.
        replaceDesktopMail([] { return true; },
                           [this](const QUrl& url) {
                               mailed.append(url);
                               return true;
                           });
    }
    // The double is removed first because its callback captures this fixture; the base is torn
    // down last, after the settings made on top of it are undone.
    void TearDown() override {
        restoreDesktopMail();
        PlotItem::setAnimationsAllowedForTesting(true);
        FilesFixture::TearDown();
    }

    // A phone window whose root pushes the chart screen showing a pie titled "Test Results".
    ChartHostViewController* showHost(Device::Idiom idiom = Device::Idiom::Phone) {
        // The host is pushed before it gets its chart, and the wait ends once the chart's view is
        // visible. Tests can then use the view's size and name at once.
        openWindow(idiom);
        auto* host = new ChartHostViewController;
        navigation()->pushViewController(host, false);
        chart = new SimplePieChart(outcomesWithChild());
        host->setPlotItem(chart);
        // EXPECT and not ASSERT, since the function returns a value. After a timeout the failure
        // is recorded and the host is returned all the same.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return chart->defaultLayerHostingView && chart->defaultLayerHostingView->isVisible(); },
            5000));
        return host;
    }

    // Holds one local file URL for each mail sent.
    QList<QUrl> mailed;
    // A QPointer becomes null when the chart is destroyed, which is how the Home test sees that
    // closing the screen really deletes it.
    QPointer<SimplePieChart> chart;
};

TEST_F(ChartHostTest, toolbarOffersMailHomeAndSaveButNoCloudWithoutOne) {
    ChartHostViewController* host = showHost();
    for (const char* name : {"Mail", "Home", "Save"})
        EXPECT_NE(toolbarButton(host, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(toolbarButton(host, QStringLiteral("Send to iCloud")), nullptr);
    EXPECT_EQ(chart->hostViewController.data(), host);
    EXPECT_EQ(chart->defaultLayerHostingView->accessibleName(), QStringLiteral("Test Results"));

    // Home pops the screen, which tears the chart down.
    QAbstractButton* home = toolbarButton(host, QStringLiteral("Home"));
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(home, Qt::LeftButton);
    // One controller is left, the root. Both this and the deletion are waited for, as neither has
    // to be finished when the click returns.
    ASSERT_EVENTUALLY_EQ(navigation()->viewControllers().size(), 1, 5000);
    ASSERT_EVENTUALLY(chart.isNull(), 5000);
}

TEST_F(ChartHostTest, mailedChartCarriesThePngAsChartPngThatPythonDecodesUnchanged) {
    ChartHostViewController* host = showHost();
    QAbstractButton* mail = toolbarButton(host, QStringLiteral("Mail"));
    ASSERT_NE(mail, nullptr);
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(host->lastClickedButton, ChartHostViewController::MailClicked);
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    // Kept as a value before Send is clicked, so the comparisons below do not depend on the dialog
    // still being there.
    const MailDraft draft = dialog->draft();
    EXPECT_EQ(draft.subject, QStringLiteral("Test Results"));
    EXPECT_EQ(draft.toRecipients, QStringList({ChartHostViewController::MailPlaceholderRecipient}));
    ASSERT_EQ(draft.attachments.size(), 1);
    const QByteArray png = draft.attachments.first().data;
    // A PNG starts with the byte 0x89 and the letters PNG. The hex escape ends by itself before
    // the P, which is no hex digit.
    ASSERT_TRUE(png.startsWith("\x89PNG"));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("send")), Qt::LeftButton);
    ASSERT_EQ(mailed.size(), 1);
    // The skip leaves the test here: the checks on the draft and the sending have already run,
    // while everything below needs the interpreter.
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        GTEST_SKIP() << "python3 is not installed";
    QProcess python;
    // The script gets the mail's path as its argument and must print one JSON object to standard
    // output, which is parsed below.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(MAIL_READER_SCRIPT), mailed.first().toLocalFile()});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject message = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(message[u"defects"].toInt(), 0);
    EXPECT_EQ(message[u"subject"].toString(), QStringLiteral("Test Results"));
    const QJsonArray attachments = message[u"attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject attachment = attachments.first().toObject();
    EXPECT_EQ(attachment[u"type"].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(attachment[u"filename"].toString(), QStringLiteral("chart.png"));
    // The bytes travel as base64 inside the JSON, so they are decoded before being compared with
    // the attachment taken from the draft.
    EXPECT_EQ(QByteArray::fromBase64(attachment[u"data"].toString().toLatin1()), png);

    // And the picture is the chart as the screen shows it.
    const QImage picture = QImage::fromData(png, "PNG");
    EXPECT_EQ(picture.size(), chart->defaultLayerHostingView->size());
}

TEST_F(ChartHostTest, saveOpensTheLocalSaveDialogAndWritesThePngWhereChosen) {
    ChartHostViewController* host = showHost();
    QAbstractButton* save = toolbarButton(host, QStringLiteral("Save"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(host->lastClickedButton, ChartHostViewController::SaveClicked);
    auto* dialog = dynamic_cast<FileBrowserDialog*>(host->fbViewcontroller.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->saveDialog);
    // The suggested name is the chart's title with the extension added: "Test Results" becomes
    // "Test Results.png".
    EXPECT_EQ(dialog->defaultFileName, QStringLiteral("Test Results.png"));
    EXPECT_EQ(dialog->type, QStringLiteral("png"));
    EXPECT_EQ(host->fbViewcontroller->title(), QStringLiteral("Save"));
    // The cast turns the host into the same interface pointer the dialog holds, so the two
    // addresses can be compared even if the base does not start at the object's beginning.
    EXPECT_EQ(dialog->fileBrowserDelegate(), static_cast<FileBrowserProtocol*>(host));
    // The phone pushes the dialog; what a person picks comes back to the screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigation()->topViewController() == host->fbViewcontroller.data(); }, 5000));
    // The dialog is closed by hand and the callback called directly, standing in for a person's
    // choice. The earlier click has left SaveClicked as the last button.
    navigation()->popViewControllerAnimated(false);

    auto chosen = std::make_shared<FileInfo>();
    chosen->name = QStringLiteral("results.png");
    chosen->fullName = documents + QStringLiteral("/results.png");
    host->fileBrowseCompleted(chosen, host->fbViewcontroller.data());
    EXPECT_EQ(host->lastSelectedFileName, chosen->fullName);
    // The alert marks the end of the save, so the file is looked for only after it has appeared.
    ASSERT_EVENTUALLY_EQ(alerts.count(), 1, 5000);
    ASSERT_TRUE(QFileInfo::exists(chosen->fullName));
    // Without PIL only this reading is left out; unlike in the mail test, the steps after it still
    // run.
    if (!pilPython().isEmpty()) {
        const PilPicture read = readWithPil(chosen->fullName, {});
        EXPECT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
        EXPECT_EQ(read.format, QStringLiteral("PNG"));
        EXPECT_EQ(QSize(read.width, read.height), chart->defaultLayerHostingView->size());
    }
    // Open shows the saved picture.
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_EVENTUALLY(qobject_cast<VantelPreviewController*>(navigation()->topViewController()), 5000);
}

// The host never gets a plot item, so mailing and saving both start with no picture to work on.
TEST_F(ChartHostTest, aChartThatIsNotDrawnIsReportedInsteadOfMailedOrSaved) {
    openWindow(Device::Idiom::Phone);
    auto* host = new ChartHostViewController;
    navigation()->pushViewController(host, false);
    host->mail(nullptr);
    auto chosen = std::make_shared<FileInfo>();
    chosen->name = QStringLiteral("empty.png");
    chosen->fullName = documents + QStringLiteral("/empty.png");
    // Set by hand because no toolbar button is clicked here; the callback is meant to take the
    // save path.
    host->lastClickedButton = ChartHostViewController::SaveClicked;
    host->fileBrowseCompleted(chosen, nullptr);
    EXPECT_EQ(shownComposeDialog(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(chosen->fullName));
    // One alert for the mail and one for the save. They are counted without waiting, so both must
    // be raised before the calls return.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
}

} // namespace

// Opening the studio, its tabs and the rules of a tab's page: the first tab, Clear, Back, home, the
// scroll size, the keys of the query that leave the page where it stands, and the toolbars of its two
// screen ids.
#include "QueryFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <string>
#include <vector>

#include "framework/data/TableDataController.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/TextEditAccessible.h"
#include "platform/ui/NavigationBar.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

using QueryStudioPageTest = QueryFixture;

// A script handed over fills the first tab; the query button's empty extraData or a reply leaves it empty.
TEST_F(QueryStudioPageTest, aScriptFromTheOpenerFillsTheFirstTabAndAnythingElseLeavesItEmpty) {
    struct Case {
        const char* name;
        QVariant extraData;
        QString expected;
    };
    const Case cases[] = {
        {"script", QVariant(QStringLiteral("SELECT * FROM t")), QStringLiteral("SELECT * FROM t")},
        {"nothing", QVariant(), QString()},
        {"reply", QVariant::fromValue(readReply(tableReply(QStringLiteral("x")))), QString()},
        {"number", QVariant(42), QString()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QueryStudioViewController* studio = openStudio({.extraData = test.extraData});
        EXPECT_EQ(studio->title(), QStringLiteral("Query"));
        ASSERT_EQ(studio->multiTab()->tabPages().size(), 1);
        EXPECT_EQ(studio->fromTab()->title, QStringLiteral("Query"));
        EXPECT_EQ(studio->contentController()->queryText(), test.expected);
        EXPECT_TRUE(studio->asyncResults.isEmpty());
    }
}

// The first tab has no close button and stays; added tabs close, and their close button asks the studio.
TEST_F(QueryStudioPageTest, theFirstTabCannotBeClosedAndAddedTabsCan) {
    QueryStudioViewController* studio = openStudio();
    MultiTabView* strip = studio->multiTab();
    ASSERT_NE(strip->closeButtonForTab(0), nullptr);
    EXPECT_TRUE(strip->closeButtonForTab(0)->isHidden());
    studio->deleteTab(strip->tabPages().first());
    EXPECT_EQ(strip->tabPages().size(), 1);

    QTest::mouseClick(strip->addImageButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY_EQ(strip->currentIndex(), 1, kWait);
    // Screen readers can name every control of the studio and its page.
    EXPECT_EQ(unnamedControls(studio->view()).join(" | ").toStdString(), "");
    EXPECT_EQ(strip->tabPage()->title, QStringLiteral("Query"));
    UIImageButton* close = strip->closeButtonForTab(1);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isHidden());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(strip->tabPages().size(), 1);
    ASSERT_EVENTUALLY_EQ(strip->currentIndex(), 0, kWait);
}

// Clear empties both views and hides Table, keeping the tab's reply; Back shows the bar again and leaves.
TEST_F(QueryStudioPageTest, clearEmptiesThePageButKeepsTheReplyAndBackLeavesTheStudio) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(QStringLiteral("2 rows")));
    QueryStudioViewController* studio = openStudio();
    EXPECT_TRUE(navigation()->navigationBar()->isHidden());
    QueryStudioContentViewController* shown = studio->contentController();
    EXPECT_FALSE(shown->tableButton()->isVisible());
    run(studio, QStringLiteral("SELECT 1"), false);
    ASSERT_EVENTUALLY(shown->tableButton()->isVisible(), kWait);
    EXPECT_EQ(shown->result()->toPlainText(), QStringLiteral("2 rows"));

    QTest::mouseClick(shown->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(shown->queryText().isEmpty());
    EXPECT_TRUE(shown->result()->toPlainText().isEmpty());
    EXPECT_FALSE(shown->tableButton()->isVisible());
    EXPECT_TRUE(studio->fromTab()->tabData.value<MatrixResponsePtr>());

    const QPointer<QueryStudioViewController> guard(studio);
    QTest::mouseClick(shown->backButton(), Qt::LeftButton);
    EXPECT_NE(navigation()->topViewController(), studio);
    EXPECT_FALSE(navigation()->navigationBar()->isHidden());
    ASSERT_EVENTUALLY(guard.isNull(), kWait);
}

// A bridge's message of one very long line is shown at once, in pieces, and a copy of it is the message.
TEST_F(QueryStudioPageTest, aVeryLongMessageIsShownInPiecesAndCopiedWhole) {
    QString message;
    for (int i = 0; message.size() < 1'000'000; ++i)
        message += QStringLiteral("row %1 \u00e9\U0001F600;").arg(i);
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(message));
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    run(studio, QStringLiteral("SELECT 1"), false);
    ASSERT_EVENTUALLY(shown->tableButton()->isVisible(), kWait);
    EXPECT_GT(shown->result()->document()->blockCount(), 100);
    shown->result()->selectAll();
    shown->result()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), message);
}

// A statement of one long line set into the query by a reader, dictation or a test tool goes in as a paste
// would: in pieces, read back and sent whole, and taken back by one Undo.
TEST_F(QueryStudioPageTest, aLongStatementSetThroughTheAccessibilityInterfaceGoesInAsPieces) {
    TextEditAccessible::install();
    QString statement = QStringLiteral("SELECT ");
    for (int i = 0; statement.size() < 300'000; ++i)
        statement += QStringLiteral("c%1 + ").arg(i);
    statement += QStringLiteral("0 FROM t");
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    shown->setQueryText(QStringLiteral("SELECT 1"));
    QPlainTextEdit* query = shown->query();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(query);
    reader->setText(QAccessible::Value, statement);
    EXPECT_GT(ExactPlainText::of(query)->seamCount(), 250);
    EXPECT_LE(query->document()->firstBlock().length() - 1, ExactPlainText::DefaultPieceLength);
    EXPECT_TRUE(shown->queryText() == statement);
    EXPECT_TRUE(reader->text(QAccessible::Value) == statement);
    query->undo();
    EXPECT_EQ(shown->queryText(), QStringLiteral("SELECT 1"));
}

// Keys the query takes move its caret and leave the studio's page where it stands, with lines long enough
// to be held in pieces among short ones, or with short lines alone, in a wide window and a narrower one.
TEST_F(QueryStudioPageTest, keysTheQueryTakesLeaveThePageWhereItStands) {
    const auto statements = [](bool longLines) {
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines.append(QStringLiteral("-- short line %1 select col%1 from t%1").arg(i));
        for (const int length : {1500, 2100, 4200, 6000}) {
            QString line;
            for (int word = 0; longLines && line.size() < length; ++word)
                line += QStringLiteral("select c%1 from t where x = %2 order by ").arg(word).arg(word % 7);
            if (longLines)
                lines.append(line.left(length));
            for (int i = 0; i < 6; ++i)
                lines.append(QStringLiteral("select %1").arg(i));
        }
        return lines.join(QLatin1Char('\n'));
    };
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = {};
    };
    const std::vector<Press> keys{
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_PageDown},
        {Qt::Key_PageDown},
        {Qt::Key_Down},
        {Qt::Key_PageUp},
        {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_Up},
        {Qt::Key_Up},
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Down},
        {Qt::Key_PageUp},
        {Qt::Key_PageUp},
        {Qt::Key_PageDown},
        {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::ControlModifier},
    };
    for (const int width : {1024, 700}) {
        for (const bool longLines : {true, false}) {
            SCOPED_TRACE(std::to_string(width) + (longLines ? " wide, long lines" : " wide, short lines"));
            QueryStudioContentViewController* shown = openStudio()->contentController();
            window->resize(width, window->height());
            ASSERT_EVENTUALLY(shown->scrollView()->width() <= width, kWait);
            shown->setQueryText(statements(longLines));
            QPlainTextEdit* query = shown->query();
            ASSERT_EQ(ExactPlainText::of(query)->seamCount() > 0, longLines);
            query->setFocus();
            ASSERT_EVENTUALLY(query->hasFocus(), kWait);
            QScrollBar* bar = shown->scrollView()->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            const int scrolled = bar->value();
            const int place = query->mapTo(window.get(), QPoint()).y();
            for (const Press& press : keys) {
                SCOPED_TRACE(QKeySequence(press.key | press.modifiers).toString().toStdString());
                const int caret = query->textCursor().position();
                QTest::keyClick(query, press.key, press.modifiers);
                EXPECT_EQ(bar->value(), scrolled);
                EXPECT_EQ(query->mapTo(window.get(), QPoint()).y(), place);
                if (press.key == Qt::Key_PageDown && caret == 0) {
                    EXPECT_GT(query->textCursor().position(), 0);
                }
                bar->setValue(scrolled);
            }
        }
    }
}

// A page is as wide as the room beside its scroll bar (never sideways scrolling) and at least as tall as the
// window is wide.
TEST_F(QueryStudioPageTest, pagesFillTheWidthWithoutSidewaysScrollingAndScrollAtLeastAsFarDown) {
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "pad");
        QueryStudioViewController* studio = openStudio({.idiom = idiom});
        studio->addQueryPage(QStringLiteral("Second"));
        const QWidget* frame = navigation();
        const auto expectedHeight = [frame] {
            const int width = frame->width() - int(DeviceHelper::safeArea().x());
            return std::max(width, frame->height());
        };
        const auto fits = [](QueryStudioContentViewController* shown) {
            QScrollArea* scroll = shown->scrollView();
            return scroll->horizontalScrollBar()->maximum() == 0 &&
                   shown->contentSize().width() + scroll->verticalScrollBar()->width() >=
                       scroll->maximumViewportSize().width();
        };
        ASSERT_EVENTUALLY(fits(page(studio, 1)), kWait);
        EXPECT_EQ(page(studio, 1)->contentSize().height(), expectedHeight());
        EXPECT_EQ(page(studio, 0)->contentSize().height(), expectedHeight());
        // The window grows: the shown page follows.
        const int before = page(studio, 1)->contentSize().width();
        window->resize(window->width() + 100, window->height());
        ASSERT_EVENTUALLY(page(studio, 1)->contentSize().width() > before && fits(page(studio, 1)), kWait);
        EXPECT_EQ(page(studio, 1)->contentSize().height(), expectedHeight());
    }
}

// Each label reads against what is drawn behind it, on the page and on the result bar alike.
TEST_F(QueryStudioPageTest, theSwitchAndResultLabelsStandOutFromWhatIsBehindThem) {
    const auto luminance = [](QRgb pixel) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
               0.0722 * channel(qBlue(pixel));
    };
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "pad");
        QueryStudioContentViewController* shown = openStudio({.idiom = idiom})->contentController();
        for (QLabel* label : {shown->labelNonQuery(), shown->labelAsyc(), shown->labelResult()}) {
            SCOPED_TRACE(label->text().toStdString());
            ASSERT_TRUE(label->isVisible());
            const QImage shot =
                window->grab(QRect(label->mapTo(window.get(), QPoint()), label->size())).toImage();
            // The background is the colour of the label's corner; the text is its most distant pixel.
            const double back = luminance(shot.pixel(0, 0));
            double contrast = 1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const double text = luminance(shot.pixel(x, y));
                    contrast =
                        std::max(contrast, (std::max(back, text) + 0.05) / (std::min(back, text) + 0.05));
                }
            EXPECT_GE(contrast, 3.0);
        }
    }
}

// Home goes back to the module's home screen; the two screen ids carry their own toolbars, and the share
// button of SCREEN_QUERY_DATABASE does nothing.
TEST_F(QueryStudioPageTest, homeReturnsToTheModulesHomeAndEachScreenIdHasItsToolbar) {
    QueryStudioViewController* studio = openStudio({.chosen = QStringLiteral("sales")});
    for (const char* name : {"Mail", "Home", "Save", "Open"})
        EXPECT_NE(toolbarButton(studio, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(toolbarButton(studio, QStringLiteral("Share")), nullptr);
    EXPECT_EQ(navigation()->depth(), 3);
    QTest::mouseClick(toolbarButton(studio, QStringLiteral("Home")), Qt::LeftButton);
    EXPECT_EQ(navigation()->depth(), 1);
    EXPECT_EQ(static_cast<BaseViewController*>(navigation()->topViewController())->screen->id,
              QStringLiteral("SCREEN_MYSQL_HOME"));

    studio = openStudio({.screenId = QStringLiteral("SCREEN_QUERY_DATABASE")});
    EXPECT_EQ(studio->title(), QStringLiteral("Query"));
    for (const char* name : {"Mail", "Save", "Open"})
        EXPECT_EQ(toolbarButton(studio, QString::fromLatin1(name)), nullptr) << name;
    QAbstractButton* share = toolbarButton(studio, QStringLiteral("Share"));
    ASSERT_NE(share, nullptr);
    QTest::mouseClick(share, Qt::LeftButton);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(navigation()->topViewController(), studio);
    ASSERT_NE(toolbarButton(studio, QStringLiteral("Home")), nullptr);
}

// Both ids per module, titled "Query" with the module's controller and the result grid as child; Access
// has no SCREEN_QUERY_DATABASE.
TEST_F(QueryStudioPageTest, everyDatabaseModuleDefinesTheStudioAndAllButAccessTheDatabaseQuery) {
    for (const QueryModule& module : QueryModuleTable::modules()) {
        const QString application = QString::fromLatin1(module.application);
        SCOPED_TRACE(application.toStdString());
        const ScreenDataPtr studio =
            QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), application);
        ASSERT_NE(studio, nullptr);
        EXPECT_EQ(studio->title, QStringLiteral("Query"));
        EXPECT_EQ(studio->dataController, QString::fromLatin1(module.className));
        EXPECT_EQ(studio->childscreen, QStringLiteral("SCREEN_QUERY_RESULT"));
        EXPECT_EQ(studio->application, application);
        for (quint32 bit = 0; bit < 45; ++bit)
            EXPECT_EQ(studio->buttonBits.getBit(bit), bit == 9 || bit == 12 || bit == 31 || bit == 32) << bit;
        const ScreenDataPtr database =
            QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_DATABASE"), application);
        if (application == QLatin1String("APP_ACCESS")) {
            EXPECT_EQ(database, nullptr);
            continue;
        }
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->dataController, studio->dataController);
        for (quint32 bit = 0; bit < 45; ++bit)
            EXPECT_EQ(database->buttonBits.getBit(bit), bit == 40 || bit == 12) << bit;
    }
    EXPECT_EQ(QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_WINDOWS")),
              nullptr);
}

} // namespace

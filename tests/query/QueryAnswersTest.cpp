// Modal and background runs: the overlay, the completion question and its answers, the keys of the
// questions, failures, and the result grid.
#include "QueryFixture.h"

#include "platform/text/ExactPlainText.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

using QueryAnswersTest = QueryFixture;

const QString kMessage = QStringLiteral("2 rows selected");

// What happens between the run and the answer to its question, and which answer is given.
TEST_F(QueryAnswersTest, theAnswerDecidesWhereABackgroundResultIsShown) {
    enum class Meanwhile { Nothing, CloseTheTab, OpenAnotherScreen, LeaveTheStudio };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        int answer;
        bool resultShown;
    };
    const Case cases[] = {
        {"Ok", Meanwhile::Nothing, 1, true},
        {"Cancel", Meanwhile::Nothing, 0, false},
        {"Ok for a closed tab", Meanwhile::CloseTheTab, 1, true},
        {"Ok over another screen", Meanwhile::OpenAnotherScreen, 1, true},
        {"Ok after leaving the studio", Meanwhile::LeaveTheStudio, 1, true},
    };
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        alerts.clear();
        QueryStudioViewController* studio = openStudio();
        const QPointer<QueryStudioViewController> alive(studio);
        QueryStudioContentViewController* started = studio->contentController();
        if (test.meanwhile == Meanwhile::CloseTheTab) {
            studio->addQueryPage(QStringLiteral("Query"));
            ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 1, kWait);
            started = studio->contentController();
        }
        run(studio, QStringLiteral("SELECT name FROM t"), true);
        QCoreApplication::processEvents();
        EXPECT_EQ(studio->hudCount, 0u) << "a background run shows no overlay";
        const QPointer<QueryStudioContentViewController> startedPage(started);

        ViewController* other = nullptr;
        switch (test.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::CloseTheTab:
            QTest::mouseClick(studio->multiTab()->closeButtonForTab(1), Qt::LeftButton);
            ASSERT_EQ(studio->multiTab()->tabPages().size(), 1);
            break;
        case Meanwhile::OpenAnotherScreen:
            other = new ViewController;
            navigation()->pushViewController(other);
            break;
        case Meanwhile::LeaveTheStudio:
            QTest::mouseClick(started->backButton(), Qt::LeftButton);
            ASSERT_NE(navigation()->topViewController(), studio);
            break;
        }

        const int question = waitForAlert(QStringLiteral("Confirmation"));
        ASSERT_GE(question, 0);
        const RecordingAlertPresenter::Shown& asked = alerts.shown().at(question);
        EXPECT_EQ(asked.message, QStringLiteral("Query execution completed. Do you want to see the result?"));
        EXPECT_EQ(asked.buttons, QStringList({QStringLiteral("Cancel"), QStringLiteral("Ok")}));
        ASSERT_TRUE(alive) << "the studio waits for the answer";
        EXPECT_EQ(studio->asyncResults.keys(), QStringList{QString::number(asked.tag)});
        ASSERT_TRUE(startedPage) << "the started page lives until the answer";
        EXPECT_TRUE(startedPage->result()->toPlainText().isEmpty()) << "nothing is written before the answer";

        ASSERT_TRUE(alerts.answer(question, test.answer));
        EXPECT_TRUE(studio->asyncResults.isEmpty());
        if (!test.resultShown) {
            EXPECT_TRUE(started->result()->toPlainText().isEmpty());
            EXPECT_TRUE(studio->fromTab()->tabData.value<MatrixResponsePtr>()) << "the tab keeps the reply";
            EXPECT_TRUE(started->tableButton()->isVisibleTo(started->view()));
            continue;
        }
        if (test.meanwhile == Meanwhile::CloseTheTab) {
            const int told = waitForAlert(QStringLiteral("Information"), question);
            ASSERT_GE(told, 0);
            EXPECT_EQ(alerts.shown().at(told).message,
                      QStringLiteral(
                          "Query window is not available to show the result.Creating new query Window."));
            ASSERT_EQ(studio->multiTab()->tabPages().size(), 2);
            QueryStudioContentViewController* standIn = page(studio, 1);
            ASSERT_EVENTUALLY(standIn->result()->toPlainText() == kMessage, kWait);
            EXPECT_EQ(standIn->queryText(), QStringLiteral("SELECT name FROM t"));
            EXPECT_EQ(studio->multiTab()->tabPages().at(1)->title, QStringLiteral("Query"));
            ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 1, kWait);
            ASSERT_EVENTUALLY(studio->pendingWork() == 0, kWait);
            continue;
        }
        EXPECT_EQ(started->result()->toPlainText(), kMessage);
        EXPECT_TRUE(started->tableButton()->isVisibleTo(started->view()));
        EXPECT_EQ(navigation()->topViewController(), studio);
        EXPECT_TRUE(navigation()->navigationBar()->isHidden());
        // Back to it, never pushed a second time: the stack is the module's home and the studio.
        EXPECT_EQ(navigation()->depth(), 2);
        EXPECT_EQ(navigation()->viewControllers().count(studio), 1);
        // The reference the run left is cleared when the studio had to come forward.
        EXPECT_EQ(delegate.asyncQueryViewController() == nullptr, test.meanwhile != Meanwhile::Nothing);
        EXPECT_EQ(studio->pendingWork(), 0);
    }
}

// A studio left with a run out lives on through another studio's run and comes back for its answer; the
// other studio, still on the stack under it, is gone back to for its own, and the first one goes, done.
TEST_F(QueryAnswersTest, aStudioLeftWithARunLivesThroughAnotherStudiosRun) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    QueryStudioViewController* first = openStudio();
    const QPointer<QueryStudioViewController> firstAlive(first);
    run(first, QStringLiteral("SELECT 1"), true);
    QTest::mouseClick(first->contentController()->backButton(), Qt::LeftButton);
    auto* home = static_cast<BaseViewController*>(navigation()->topViewController());

    auto* second = new QueryStudioViewController;
    second->setScreen(
        QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_MYSQL")));
    static_cast<BaseViewController*>(second)->parentLink = linkFrom(home);
    navigation()->pushViewController(second);
    ASSERT_EVENTUALLY(second->contentController() != nullptr, kWait);
    run(second, QStringLiteral("SELECT 2"), true);
    ASSERT_EVENTUALLY_EQ(questions(), 2, kWait);
    ASSERT_TRUE(firstAlive);

    auto questionOf = [&](QueryStudioViewController* studio) {
        for (int i = 0; i < alerts.count(); ++i)
            if (alerts.alert(i) && alerts.alert(i)->delegate() == static_cast<AlertViewDelegate*>(studio))
                return i;
        return -1;
    };
    ASSERT_TRUE(alerts.answer(questionOf(first), 1));
    EXPECT_EQ(navigation()->viewControllers(), (QList<ViewController*>{home, second, first}));
    EXPECT_EQ(first->contentController()->result()->toPlainText(), kMessage);

    ASSERT_TRUE(alerts.answer(questionOf(second), 1));
    EXPECT_EQ(navigation()->viewControllers(), (QList<ViewController*>{home, second}));
    EXPECT_EQ(second->contentController()->result()->toPlainText(), kMessage);
    ASSERT_EVENTUALLY(firstAlive.isNull(), kWait);
}

// Keys are the decimal text of a random signed number: never 1000, never one still open; a negative
// number keeps its sign. Both questions of one tab show the tab's latest reply.
TEST_F(QueryAnswersTest, questionKeysAreNever1000AndNeverOneStillOpen) {
    QList<quint32> values{1000, 7, 7, 1000, 0xFFFFFFFBu};
    QueryStudioViewController::setKeySourceForTesting([&] { return values.takeFirst(); });
    int sent = 0;
    bridge.setHandler(
        QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_MYSQL"))->type),
        QStringLiteral("Execute"),
        [&](const QJsonObject&) { return tableReply(QStringLiteral("reply %1").arg(++sent)); });
    QueryStudioViewController* studio = openStudio();
    run(studio, QStringLiteral("SELECT 1"), true);
    ASSERT_GE(waitForAlert(QStringLiteral("Confirmation")), 0);
    run(studio, QStringLiteral("SELECT 2"), true);
    ASSERT_GE(waitForAlert(QStringLiteral("Confirmation"), 1), 0);
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown().at(0).tag, 7);
    EXPECT_EQ(alerts.shown().at(1).tag, -5);
    QStringList keys = studio->asyncResults.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("-5"), QStringLiteral("7")}));

    const QString latest = studio->fromTab()->tabData.value<MatrixResponsePtr>()->Message;
    for (const int question : {1, 0}) {
        ASSERT_TRUE(alerts.answer(question, 1));
        EXPECT_EQ(studio->contentController()->result()->toPlainText(), latest);
    }
    EXPECT_TRUE(studio->asyncResults.isEmpty());
}

// The switch is read when the run starts: turned over while the run is out, the run keeps its mode.
TEST_F(QueryAnswersTest, aRunKeepsTheModeItStartedWith) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "started in the background" : "started modal");
        alerts.clear();
        QueryStudioViewController* studio = openStudio();
        QueryStudioContentViewController* shown = studio->contentController();
        run(studio, QStringLiteral("SELECT 1"), background);
        shown->async()->setOn(!background);
        if (!background)
            ASSERT_EVENTUALLY_EQ(studio->hudCount, 1u, kWait);
        if (background) {
            ASSERT_GE(waitForAlert(QStringLiteral("Confirmation")), 0);
            EXPECT_TRUE(shown->result()->toPlainText().isEmpty());
        } else {
            ASSERT_EVENTUALLY(shown->result()->toPlainText() == kMessage, kWait);
            EXPECT_EQ(questions(), 0);
        }
        ASSERT_EVENTUALLY_EQ(studio->hudCount, 0u, kWait);
    }
}

// Nothing came back: a background run says why, as a modal one does, and asks nothing.
TEST_F(QueryAnswersTest, aFailedTransportIsReportedAndAsksNothingInEitherMode) {
    FakeBridge::Behaviour dropped;
    dropped.body = FakeBridge::BodyKind::CloseConnection;
    bridge.setBehaviour(dropped);
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "modal");
        alerts.clear();
        QueryStudioViewController* studio = openStudio();
        studio->contentController()->setResultText(QStringLiteral("old result"));
        run(studio, QStringLiteral("SELECT 1"), background);
        const int error = waitForAlert(QStringLiteral("Error"));
        ASSERT_GE(error, 0);
        EXPECT_FALSE(alerts.shown().at(error).message.isEmpty());
        ASSERT_EVENTUALLY(studio->pendingWork() == 0, kWait);
        QCoreApplication::processEvents();
        EXPECT_EQ(questions(), 0);
        EXPECT_EQ(alerts.count(), 1);
        EXPECT_TRUE(studio->contentController()->result()->toPlainText().isEmpty());
        EXPECT_FALSE(studio->contentController()->tableButton()->isVisible());
        EXPECT_EQ(studio->hudCount, 0u);
    }
}

// The answer of a modal run comes while the user, back in the query, undoes and redoes the edits of a long
// statement kept in pieces: every key pressed there still reaches it, whichever key the answer comes
// after, and Undo all and Redo all give the statement as it came and as it was edited.
TEST_F(QueryAnswersTest, keysPressedInTheQueryWhileTheAnswerComesAllReachIt) {
    struct Case {
        const char* when;
        bool duringUndo; // else during Redo
    };
    const Case cases[] = {{"the answer comes amid the Undo keys", true},
                          {"the answer comes amid the Redo keys", false}};
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    QString line;
    for (int word = 0; line.size() < 5000; ++word)
        line += QStringLiteral("col%1 ").arg(word);
    const QString received = QStringLiteral("SELECT\r\n") + line + QStringLiteral("\r\nFROM t;\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        QueryStudioViewController* studio = openStudio();
        QueryStudioContentViewController* shown = studio->contentController();
        QPlainTextEdit* query = shown->query();
        const ExactPlainText* exact = ExactPlainText::of(query);
        ASSERT_NE(exact, nullptr);
        shown->setQueryText(received);
        ASSERT_GT(exact->seamCount(), 1);
        query->setFocus(Qt::MouseFocusReason);
        // A key where the first seam is, eleven characters cut after it, and one more key.
        QTextCursor caret(query->document());
        caret.setPosition(query->document()->findBlockByNumber(1).next().position());
        query->setTextCursor(caret);
        QTest::keyClick(query, Qt::Key_K);
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(query, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(query, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(query, Qt::Key_End);
        QTest::keyClick(query, Qt::Key_Z);
        QCoreApplication::processEvents();
        const QString edited = shown->queryText();
        ASSERT_TRUE(edited != received);
        // Executed with the mouse, its answer held; the user goes back to the query meanwhile.
        bridge.holdAnswers();
        QTest::mouseClick(shown->executeButton(), Qt::LeftButton);
        ASSERT_EVENTUALLY(bridge.heldAnswers() == 1, kWait);
        query->setFocus(Qt::BacktabFocusReason);
        // Keys go where the keyboard is, as the user's do.
        const auto press = [&](Qt::KeyboardModifiers modifiers) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Z, modifiers);
        };
        const auto answer = [&] {
            bridge.releaseAnswers();
            ASSERT_EVENTUALLY(shown->result()->toPlainText() == kMessage && studio->hudCount == 0, kWait);
        };
        for (int presses = 0; presses < 20; ++presses) {
            if (c.duringUndo && presses == 2) {
                ASSERT_NO_FATAL_FAILURE(answer());
            }
            press(Qt::ControlModifier);
        }
        EXPECT_TRUE(shown->queryText() == received);
        for (int presses = 0; presses < 20; ++presses) {
            if (!c.duringUndo && presses == 2) {
                ASSERT_NO_FATAL_FAILURE(answer());
            }
            press(Qt::ControlModifier | Qt::ShiftModifier);
        }
        EXPECT_TRUE(shown->queryText() == edited)
            << shown->queryText().size() << " characters against " << edited.size();
        EXPECT_EQ(QApplication::focusWidget(), query);
    }
}

// Execute or Clear pressed by a reader's action while the query has the keyboard: the query gives it up
// to the button pressed, as a key or click on it would leave it, never to nothing.
TEST_F(QueryAnswersTest, aReadersPressOfExecuteOrClearLeavesTheKeyboardOnThatButton) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    struct Case {
        const char* what;
        QAbstractButton* (*button)(QueryStudioContentViewController*);
    };
    const Case cases[] = {
        {"Execute",
         [](QueryStudioContentViewController* c) -> QAbstractButton* { return c->executeButton(); }},
        {"Clear", [](QueryStudioContentViewController* c) -> QAbstractButton* { return c->clearButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueryStudioViewController* studio = openStudio();
        QueryStudioContentViewController* shown = studio->contentController();
        shown->setQueryText(QStringLiteral("SELECT 1;"));
        shown->query()->setFocus(Qt::MouseFocusReason);
        ASSERT_EVENTUALLY(shown->query()->hasFocus(), kWait);
        QAbstractButton* button = c.button(shown);
        QAccessibleInterface* pressed = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(pressed && pressed->actionInterface());
        pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The toolkit clicks a button pressed this way a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }, kWait));
        ASSERT_EVENTUALLY(studio->hudCount == 0, kWait);
    }
}

// A failed reply with tables: modal, no Table button; in the background "Ok" shows it.
TEST_F(QueryAnswersTest, aFailedReplyWithTablesShowsTableOnlyAfterABackgroundOk) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(QStringLiteral("Syntax error"), false));
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    run(studio, QStringLiteral("SELEC 1"), false);
    ASSERT_EVENTUALLY(shown->result()->toPlainText() == QLatin1String("Syntax error"), kWait);
    EXPECT_FALSE(shown->tableButton()->isVisible());
    EXPECT_GE(waitForAlert(QStringLiteral("Error")), 0) << "the bridge client shows the message";

    alerts.clear();
    run(studio, QStringLiteral("SELEC 1"), true);
    const int question = waitForAlert(QStringLiteral("Confirmation"));
    ASSERT_GE(question, 0);
    EXPECT_FALSE(shown->tableButton()->isVisible());
    ASSERT_TRUE(alerts.answer(question, 1));
    EXPECT_EQ(shown->result()->toPlainText(), QStringLiteral("Syntax error"));
    EXPECT_TRUE(shown->tableButton()->isVisible());
}

// Table shows the tab's reply in the result grid, the rows not copied, under both screen ids.
TEST_F(QueryAnswersTest, tableOpensTheResultGridOnTheTabsReply) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(kMessage));
    for (const char* id : {"SCREEN_QUERY_STUDIO", "SCREEN_QUERY_DATABASE"}) {
        SCOPED_TRACE(id);
        QueryStudioViewController* studio = openStudio({.screenId = QString::fromLatin1(id)});
        QueryStudioContentViewController* shown = studio->contentController();
        run(studio, QStringLiteral("SELECT id, name FROM t"), false);
        ASSERT_EVENTUALLY(shown->tableButton()->isVisible(), kWait);
        QTest::mouseClick(shown->tableButton(), Qt::LeftButton);
        auto* grid = qobject_cast<MainCollectionViewController*>(navigation()->topViewController());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->screen()->id, QStringLiteral("SCREEN_QUERY_RESULT"));
        EXPECT_EQ(grid->screen()->application, QStringLiteral("APP_MYSQL"));
        const MatrixResponsePtr reply = studio->fromTab()->tabData.value<MatrixResponsePtr>();
        ASSERT_EVENTUALLY(grid->dataController && grid->dataController->count() == 2, kWait);
        EXPECT_EQ(grid->dataController->table, reply->Tables.first());
        EXPECT_EQ(grid->dataController->getRowData(1).value<ResponseRowPtr>(),
                  reply->Tables.first()->Rows.at(1));
        EXPECT_FALSE(navigation()->navigationBar()->isHidden());
    }
}

} // namespace

// Source tabs of the workspace: Save sends the file back as it came with only the user's edits, a file
// has one tab whichever road opened it, and closed tabs free their pages.
#include "VisualStudioWindowFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "platform/text/TextEditAccessible.h"
#include "platform/ui/NavigationViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;

// Control and non-ASCII characters spelt out, so that a failed comparison shows where texts differ.
std::string spelt(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('\\'))
            shown += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
        else
            shown += c;
    }
    return shown.toStdString();
}

// Works on a whole workspace in its window. Files are opened from the explorer or the error list,
// changed by key events in the page's editor, and saved; what counts is the text in the SaveFile
// request, the number of requests and tabs, and whether closed pages are destroyed. The helpers
// wait on the event loop, as replies arrive there. The parameter is the window size.
class VisualStudioSourceTabsTest : public VisualStudioWindowFixture {
protected:
    void SetUp() override {
        VisualStudioWindowFixture::SetUp();
        bridge.addReply(kVisualStudioService, QStringLiteral("SaveFile"), single(true, {"Saved."}));
    }

    // Opens the file of that id from the explorer, the PC sending that text; its page once shown.
    SourceContentViewController* openFromExplorer(VisualStudioViewController* workspace, const QString& id,
                                                  const QString& text, const QString& path) {
        // The reply is registered for this id, so that several files open at once each get their
        // own text.
        bridge.addReply(kVisualStudioService, QStringLiteral("DownloadFileContent"), QJsonArray{id},
                        single(true, {text, "int", "//[^\\n]*"}));
        workspace->openFile(id, id + QStringLiteral(".cs"), path);
        // The tab opened before may still be current while the reply is under way, so the id is
        // compared too. On a timeout the expectation fails and the result may be null, which
        // callers check before using it.
        SourceContentViewController* page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                page = workspace->currentSourcePage();
                return page && page->sourceId == id;
            },
            kWait));
        return page;
    }

    // Waits until every call the workspace made was answered and its reply handled.
    bool settled(VisualStudioViewController* workspace) {
        // A call counts itself in by a posted event.
        QCoreApplication::sendPostedEvents();
        // Zero is only proof of rest once new calls have been counted; checked too early, it would
        // end the wait at once.
        return QTest::qWaitFor([&] { return workspace->hudCount == 0; }, kWait);
    }

    // What the PC was sent by the workspace's Save.
    QString save(VisualStudioViewController* workspace) {
        // Earlier saves stay on record, so one more than before is waited for. The text is the
        // fourth parameter of the call.
        const int before = requestsOf(QStringLiteral("SaveFile"));
        QMetaObject::invokeMethod(workspace->dataController.get(), "saveTouched", Q_ARG(QObject*, nullptr));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QStringLiteral("SaveFile")) == before + 1; }, kWait));
        return lastParametersOf(QStringLiteral("SaveFile")).at(3).toString();
    }
};

TEST_P(VisualStudioSourceTabsTest, saveSendsTheReceivedTextExactlyWithOnlyTheUsersEditsChanged) {
    struct Case {
        const char* what;
        QString received;
        int line;      // the edit goes at the end of this line
        QString typed; // "\n" presses Return, "\r" Shift+Return
        QString expected;
    };
    const Case cases[] = {
        {"CRLF", u"int a;\r\nint b;\r\n"_s, 1, u"X"_s, u"int a;\r\nint b;X\r\n"_s},
        {"lone CR, a line added", u"a\rb\r"_s, 0, u"\nc"_s, u"a\rc\rb\r"_s},
        {"LF", u"a\nb\n"_s, 1, u"X"_s, u"a\nbX\n"_s},
        {"mixed, the LF line edited keeps its end", u"a\r\nb\nc\r\nd\r\n"_s, 1, u"X"_s,
         u"a\r\nbX\nc\r\nd\r\n"_s},
        {"mixed, a line added takes the most used end", u"a\r\nb\nc\r\nd\r\n"_s, 1, u"\nX"_s,
         u"a\r\nb\nX\r\nc\r\nd\r\n"_s},
        {"no final line end", u"a\r\nb"_s, 1, u"\nc"_s, u"a\r\nb\r\nc"_s},
        {"no-break spaces", u"x\u00A0=\u00A01;\r\ny"_s, 1, u"X"_s, u"x\u00A0=\u00A01;\r\nyX"_s},
        {"line separator", u"a\u2028b\r\nc\r\n"_s, 0, u"X"_s, u"a\u2028bX\r\nc\r\n"_s},
        {"paragraph separator", u"a\u2029b\r\nc"_s, 0, u"X"_s, u"aX\u2029b\r\nc"_s},
        {"tabs", u"\tif (a)\r\n\t\treturn;\r\n"_s, 1, u"X"_s, u"\tif (a)\r\n\t\treturn;X\r\n"_s},
        {"empty file", QString(), 0, u"X"_s, u"X"_s},
        {"Shift+Return starts a line in the file's style", u"a\rb"_s, 0, u"\r"_s, u"a\r\rb"_s},
    };
    VisualStudioViewController* workspace = openWorkspace();
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh id and path for each case, since a file already open would be shown in its old
        // tab.
        const QString id = QStringLiteral("f%1").arg(++file);
        SourceContentViewController* page =
            openFromExplorer(workspace, id, c.received, QStringLiteral("C:/src/%1.cs").arg(id));
        ASSERT_TRUE(page);
        // Coloured first, as a page shown for a moment is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->colourings() == 1; }, kWait));

        // The plain text of a QTextDocument turns no-break spaces into blanks and has LF for each
        // line end, so a save of the untouched page already shows whether the received text was
        // kept.
        EXPECT_EQ(spelt(save(workspace)), spelt(c.received)) << "saved unedited";

        QPlainTextEdit* source = page->source();
        QTextCursor cursor(source->document()->findBlockByNumber(c.line));
        cursor.movePosition(QTextCursor::EndOfBlock);
        source->setTextCursor(cursor);
        // The keys go to the editor as key events, so the text changes the way it does for a user,
        // Return and Shift+Return included.
        for (const QChar key : c.typed) {
            if (key == QLatin1Char('\n'))
                QTest::keyClick(source, Qt::Key_Return);
            else if (key == QLatin1Char('\r'))
                QTest::keyClick(source, Qt::Key_Return, Qt::ShiftModifier);
            else
                QTest::keyClicks(source, QString(key));
        }
        EXPECT_EQ(spelt(save(workspace)), spelt(c.expected)) << "saved edited";
    }
}

// Edits apart from each other, one of them adding or removing a line: the untouched lines between them
// keep their own ends.
TEST_P(VisualStudioSourceTabsTest, saveKeepsTheEndsOfTheLinesBetweenTwoEdits) {
    struct Edit {
        int line;      // the keys go at the end of this line, as the text is by then
        QString typed; // "\n" presses Return, "\b" Backspace
    };
    struct Case {
        const char* what;
        QString received;
        QList<Edit> edits;
        QString expected;
    };
    const Case cases[] = {
        {"a line added at the top and one at the bottom",
         u"a\r\nb\nc\r\nd\re\r\n"_s,
         {{0, u"\nX"_s}, {5, u"\nY"_s}},
         u"a\r\nX\r\nb\nc\r\nd\re\r\nY\r\n"_s},
        {"a line removed at the top and one added at the bottom",
         u"a\r\nb\nc\rd\r\n"_s,
         {{1, u"\b\b"_s}, {2, u"\nZ"_s}},
         u"a\r\nc\rd\r\nZ\r\n"_s},
        {"a line edited, then one added further down",
         u"a\r\nb\nc\r\nd\ne"_s,
         {{1, u"X"_s}, {3, u"\nY"_s}},
         u"a\r\nbX\nc\r\nd\nY\r\ne"_s},
        {"a paragraph separator between two edits",
         u"a\r\nb\u2029c\nd\r\ne"_s,
         {{0, u"X"_s}, {3, u"\nY"_s}},
         u"aX\r\nb\u2029c\nd\r\nY\r\ne"_s},
    };
    VisualStudioViewController* workspace = openWorkspace();
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("g%1").arg(++file);
        SourceContentViewController* page =
            openFromExplorer(workspace, id, c.received, QStringLiteral("C:/src/%1.cs").arg(id));
        ASSERT_TRUE(page);
        QPlainTextEdit* source = page->source();
        for (const Edit& edit : c.edits) {
            QTextCursor cursor(source->document()->findBlockByNumber(edit.line));
            cursor.movePosition(QTextCursor::EndOfBlock);
            source->setTextCursor(cursor);
            for (const QChar key : edit.typed) {
                if (key == QLatin1Char('\n'))
                    QTest::keyClick(source, Qt::Key_Return);
                else if (key == QLatin1Char('\b'))
                    QTest::keyClick(source, Qt::Key_Backspace);
                else
                    QTest::keyClicks(source, QString(key));
            }
        }
        EXPECT_EQ(spelt(save(workspace)), spelt(c.expected));
    }
}

TEST_P(VisualStudioSourceTabsTest, aFileHasOneTabWhicheverRoadOpenedItFirst) {
    // BothAtOnce asks for the file by both roads before the event loop can deliver either reply.
    enum class Road { Explorer, Errors, BothAtOnce };
    struct Case {
        const char* what;
        Road first;
        const char* explorerPath;
        const char* errorFile;
    };
    // The paths may differ in case and in the slashes used and still mean one file, so the third
    // case must end with one tab too.
    const Case cases[] = {
        {"explorer, then the error list", Road::Explorer, "C:\\src\\Cart.cs", "C:\\src\\Cart.cs"},
        {"error list, then the explorer", Road::Errors, "C:\\src\\Cart.cs", "C:\\src\\Cart.cs"},
        {"error list, then the explorer spelling the path otherwise", Road::Errors, "C:\\src\\Cart.cs",
         "c:/SRC/cart.cs"},
        {"both before either answers", Road::BothAtOnce, "C:\\src\\Cart.cs", "C:\\src\\Cart.cs"},
    };
    bridge.addReply(kVisualStudioService, QStringLiteral("GetErrorFile"),
                    single(true, {"int a;\r\nint b\r\n", "Cart.cs", "int", "//[^\\n]*"}));
    bridge.addReply(kVisualStudioService, QStringLiteral("DownloadFileContent"),
                    single(true, {"int a;\r\nint b\r\n", "int", "//[^\\n]*"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge.addReply(kVisualStudioService, QStringLiteral("GetErrorList"),
                        tableReply({"Description", "File", "Line", "Column", "Project"},
                                   {{"CS1002", c.errorFile, "2", "6", "Shop"}}));
        VisualStudioViewController* workspace = openSolution(false);
        // The counts below are those of this round's openings, so the requests made while the
        // solution opened are dropped.
        bridge.clearRequests();
        const QString path = QString::fromLatin1(c.explorerPath);
        const auto fromExplorer = [&] {
            workspace->openFile(QStringLiteral("f1"), QStringLiteral("Cart.cs"), path);
        };
        const auto fromErrors = [&] {
            workspace->commands()->showErrorList();
            return waitForList(workspace, 1);
        };
        // The error list is loaded beforehand, since waiting for it later would let the explorer's
        // reply in. Both requests then go out, and the reply that comes second has to find the tab
        // of the first.
        if (c.first == Road::BothAtOnce) {
            ListSelectViewController* errors = fromErrors();
            ASSERT_TRUE(errors);
            fromExplorer();
            tap(errors, 0);
            ASSERT_TRUE(settled(workspace));
            EXPECT_EQ(requestsOf(QStringLiteral("GetErrorFile")), 1);
            EXPECT_EQ(requestsOf(QStringLiteral("DownloadFileContent")), 1);
        } else {
            const bool explorerFirst = c.first == Road::Explorer;
            ListSelectViewController* errors = nullptr;
            if (explorerFirst) {
                fromExplorer();
            } else {
                ASSERT_TRUE(errors = fromErrors());
                tap(errors, 0);
            }
            ASSERT_TRUE(settled(workspace));
            ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->currentSourcePage() != nullptr; }, kWait));
            SourceContentViewController* first = workspace->currentSourcePage();
            // The page now holds an unsaved edit, so the second road meets a tab that must not be
            // replaced.
            first->source()->appendPlainText(QStringLiteral("edited"));

            if (explorerFirst) {
                ASSERT_TRUE(errors = fromErrors());
                tap(errors, 0);
            } else {
                fromExplorer();
            }
            ASSERT_TRUE(settled(workspace));
            // The first road makes its one request, the second none, as it finds the file already
            // open.
            EXPECT_EQ(requestsOf(QStringLiteral("GetErrorFile")), explorerFirst ? 0 : 1);
            EXPECT_EQ(requestsOf(QStringLiteral("DownloadFileContent")), explorerFirst ? 1 : 0);
            EXPECT_EQ(workspace->currentSourcePage(), first) << "the open tab is shown again";
        }
        EXPECT_EQ(workspace->multiTab()->tabPages().size(), 1);
        window.reset();
        alerts.clear();
    }
}

// Each way of closing must destroy the tabs' controllers and views, not merely take them off the
// screen. Six tabs are opened, weak pointers to what they hold are taken, and these must be null
// after the close.
TEST_P(VisualStudioSourceTabsTest, closedTabsAndTabsResetByTheSolutionCommandsFreeTheirPages) {
    struct Case {
        const char* what;
        std::function<void(VisualStudioViewController*)> close;
    };
    const Case cases[] = {
        {"each tab closed",
         [](VisualStudioViewController* workspace) {
             // deleteTab changes the list of tabs, so it is read anew for each step.
             while (!workspace->multiTab()->tabPages().isEmpty())
                 workspace->deleteTab(workspace->multiTab()->tabPages().last());
         }},
        {"Close", [](VisualStudioViewController* workspace) { workspace->commands()->closeSolution(); }},
        {"another solution opened",
         [](VisualStudioViewController* workspace) {
             workspace->commands()->openSolution(
                 file(QStringLiteral("Web.sln"), QStringLiteral("C:/src/Web.sln")));
         }},
        {"a new solution",
         [](VisualStudioViewController* workspace) {
             workspace->commands()->newSolution(
                 file(QStringLiteral("New.sln"), QStringLiteral("C:/src/New.sln")));
         }},
        {"Exit",
         [](VisualStudioViewController* workspace) {
             // Exit is found by position, the fifth entry of the second menu, so a change in the
             // menu's order has to be followed here.
             const MenuItemPtr exit = workspace->menuItems()[1]->childs[4];
             exit->menuItemHandler(exit);
         }},
        {"Home",
         [](VisualStudioViewController* workspace) {
             QMetaObject::invokeMethod(workspace->dataController.get(), "homeTouched",
                                       Q_ARG(QObject*, nullptr));
         }},
    };
    // Unit test tabs get a plain ViewController, which is enough to see whether the page is freed.
    VisualStudioCommands::setUnitTestPageMaker([](const FileInfoPtr&) { return new ViewController; });
    bridge.addReply(kVisualStudioService, QStringLiteral("CloseSolution"), single(true, {"Closed."}));
    bridge.addReply(kVisualStudioService, QStringLiteral("NewSolution"),
                    single(true, {"C:/src/New.sln", "New.sln"}));
    bridge.addReply(kVisualStudioService, QStringLiteral("GetReflectionChilds"),
                    tableReply({"Id", "Name", "ChildCount", "QDGUDP_IMAGE"}, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualStudioViewController* workspace = openSolution(false);
        for (const char* id : {"a", "b", "c"})
            ASSERT_TRUE(openFromExplorer(workspace, QString::fromLatin1(id), QStringLiteral("int a;\r\n"),
                                         QStringLiteral("C:/src/%1.cs").arg(QString::fromLatin1(id))));
        for (const char* name : {"One.Tests.dll", "Two.Tests.dll"})
            workspace->commands()->showUnitTest(
                file(QString::fromLatin1(name), QStringLiteral("C:/bin/x.dll")));
        // The handler is called directly with a reply made by hand: success, and one row with an
        // id for the assembly.
        auto assembly = std::make_shared<BridgeResponse>();
        assembly->singleResponse = std::make_shared<SingleResponse>();
        assembly->singleResponse->Success = true;
        assembly->singleResponse->Rows = {QStringLiteral("asm-1")};
        workspace->openReflectorHandler(assembly,
                                        file(QStringLiteral("Shop.dll"), QStringLiteral("C:/bin/Shop.dll")));
        // Every tab shown once, so that the wrappers have made their stacks.
        for (qint64 index = 0; index < workspace->multiTab()->tabPages().size(); ++index)
            workspace->multiTab()->selectTab(index);
        ASSERT_EQ(workspace->multiTab()->tabPages().size(), 6);

        // The tabs' controllers, the pages the wrappers hold, and their views.
        QList<QPointer<QObject>> pages;
        // Each tab adds its controller and view, and a navigation wrapper also its root controller
        // and that one's view. Three of the six tabs are wrappers: 6 x 2 + 3 x 2 = 18 pointers.
        for (const TabPagePtr& tab : workspace->multiTab()->tabPages()) {
            ViewController* page = tab->tabpageController();
            pages << page << page->view();
            if (auto* wrapper = qobject_cast<NavigationViewController*>(page))
                pages << wrapper->rootViewController() << wrapper->rootViewController()->view();
        }
        ASSERT_EQ(pages.size(), 18);

        c.close(workspace);

        // Objects may be deleted later from the event loop, so the pointers are polled and not
        // read at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(pages.cbegin(), pages.cend(),
                                   [](const auto& page) { return page.isNull(); });
            },
            kWait));
        for (qsizetype i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].isNull()) << "page " << i << " still lives";
        window.reset();
        alerts.clear();
    }
}

// The page's editor gives up the keyboard while it is being destroyed: the page hears of it without reading
// the half-destroyed editor as whole (the sanitized run reports such a read).
TEST_P(VisualStudioSourceTabsTest, aTabClosedWhileItsTextHoldsTheKeyboardGoesWithItsPage) {
    VisualStudioViewController* workspace = openSolution(false);
    SourceContentViewController* page = openFromExplorer(
        workspace, QStringLiteral("a"), QStringLiteral("int a;\r\n"), QStringLiteral("C:/src/a.cs"));
    ASSERT_NE(page, nullptr);
    // A widget has the keyboard focus only in an active window, so the window is activated before
    // the focus is set and waited for.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page->source()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->source()->hasFocus(); }, kWait));
    // page must not be used once its tab is deleted; the QPointers turn null when the objects are
    // destroyed.
    const QPointer<QObject> source = page->source();
    const QPointer<QObject> shown = page;

    workspace->deleteTab(workspace->multiTab()->tabPages().last());

    EXPECT_TRUE(QTest::qWaitFor([&] { return source.isNull() && shown.isNull(); }, kWait));
    EXPECT_TRUE(workspace->multiTab()->tabPages().isEmpty());
}

// A reader counts in UTF-16 units, as the interface does, and may land between the halves of an emoji (at 6
// in "S0\nab" + emoji): the places it sets fall on whole characters, so neither Save nor a copy ever sends
// half of one.
TEST_P(VisualStudioSourceTabsTest, placesAReaderSetsInsideAnEmojiLeaveItWholeInWhatIsSavedAndCopied) {
    // Installed before the accessible interface of an editor is asked for, so that the query below
    // gets the one under test.
    TextEditAccessible::install();
    const QString smiley = u"\U0001F600"_s;
    // The editor counts CR LF as one position: S and 0 are 0 and 1, the break 2, a and b 3 and 4,
    // and the halves of the emoji 5 and 6. Position 6 thus lies between them.
    const QString received = u"S0\r\nab"_s + smiley + u"cd\r\nEND\r\n"_s;
    struct Case {
        const char* what;
        std::function<void(QPlainTextEdit*, QAccessibleInterface*)> act;
        QString saved;
        QString copied;
    };
    // A place set at 6 moves back to 5, in front of the emoji, so Q comes before it. From there
    // three steps to the right cover the emoji as one, then c and d. Deleting 6 to 7 is widened to
    // the whole emoji, 5 to 7, which leaves abcd.
    const std::vector<Case> cases{
        {"a key typed at a caret set inside the emoji",
         [](QPlainTextEdit* source, QAccessibleInterface* reader) {
             reader->textInterface()->setCursorPosition(6);
             QTest::keyClicks(source, u"Q"_s);
         },
         u"S0\r\nabQ"_s + smiley + u"cd\r\nEND\r\n"_s,
         {}},
        {"three Shift+Right from there copied",
         [](QPlainTextEdit* source, QAccessibleInterface* reader) {
             reader->textInterface()->setCursorPosition(6);
             for (int key = 0; key < 3; ++key)
                 QTest::keyClick(source, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);
         },
         received, smiley + u"cd"_s},
        {"text put in inside the emoji",
         [](QPlainTextEdit*, QAccessibleInterface* reader) {
             reader->editableTextInterface()->insertText(6, u"Q"_s);
         },
         u"S0\r\nabQ"_s + smiley + u"cd\r\nEND\r\n"_s,
         {}},
        {"the emoji's second half deleted",
         [](QPlainTextEdit*, QAccessibleInterface* reader) {
             reader->editableTextInterface()->deleteText(6, 7);
         },
         u"S0\r\nabcd\r\nEND\r\n"_s,
         {}},
    };
    VisualStudioViewController* workspace = openWorkspace();
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("e%1").arg(++file);
        SourceContentViewController* page =
            openFromExplorer(workspace, id, received, QStringLiteral("C:/src/%1.cs").arg(id));
        ASSERT_TRUE(page);
        QPlainTextEdit* source = page->source();
        source->setFocus();
        // The clipboard outlives a case; emptied here, it shows text only if this case copied
        // some.
        QApplication::clipboard()->clear();
        c.act(source, QAccessible::queryAccessibleInterface(source));
        // Save comes after the action even where only a copy is made, to show that selecting and
        // copying leave the text as received.
        EXPECT_EQ(spelt(save(workspace)), spelt(c.saved));
        EXPECT_EQ(spelt(QApplication::clipboard()->text()), spelt(c.copied));
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioSourceTabsTest,
                         ::testing::Values(WindowIdioms::kPhone, WindowIdioms::kTablet),
                         WindowIdioms::idiomName);

} // namespace

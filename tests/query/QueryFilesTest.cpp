// Query files: the script mailed, saved (asking before it overwrites) and opened into a new tab.
#include "QueryFixture.h"

#include "files/FileBrowserViewController.h"
#include "platform/MailComposeDialog.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/TextEditAccessible.h"
#include "support/DesktopMailDouble.h"
#include "support/FileSizeLimit.h"
#include "support/RandomTextEdits.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

namespace {

class QueryFilesTest : public QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        replaceDesktopMail([] { return true; }, [](const QUrl&) { return true; });
    }
    void TearDown() override {
        restoreDesktopMail();
        QueryFixture::TearDown();
    }

    // The dialog the studio opened last and what it was asked for.
    FileBrowserViewController* dialog(QueryStudioViewController* studio) const {
        return qobject_cast<FileBrowserViewController*>(studio->fbViewcontroller.data());
    }

    static FileInfoPtr chosen(const QString& folder, const QString& name) {
        auto parent = std::make_shared<FileInfo>();
        parent->name = QFileInfo(folder).fileName();
        parent->fullName = folder;
        parent->isDir = true;
        auto file = std::make_shared<FileInfo>();
        file->name = name;
        file->parent = parent;
        file->fullName = folder + QLatin1Char('/') + name;
        return file;
    }

    void tapToolbar(QueryStudioViewController* studio, const char* name) {
        QAbstractButton* button = toolbarButton(studio, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QByteArray contentsOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

// Nothing to mail or save says so; a script is mailed as the body of "Script" to nobody yet.
TEST_F(QueryFilesTest, anEmptyTabHasNothingToMailOrSaveAndAScriptIsMailedAsText) {
    QueryStudioViewController* studio = openStudio();
    tapToolbar(studio, "Mail");
    tapToolbar(studio, "Save");
    EXPECT_EQ(messages(), QStringList({QStringLiteral("There is no query to email."),
                                       QStringLiteral("There is no query to save.")}));
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Information"));
    EXPECT_EQ(studio->fbViewcontroller, nullptr);

    studio->contentController()->setQueryText(QStringLiteral("SELECT 'é' FROM dual"));
    tapToolbar(studio, "Mail");
    MailComposeDialog* composer = shownComposeDialog();
    ASSERT_NE(composer, nullptr);
    const MailDraft draft = composer->draft();
    EXPECT_EQ(draft.subject, QStringLiteral("Script"));
    EXPECT_EQ(draft.body, QStringLiteral("SELECT 'é' FROM dual"));
    EXPECT_TRUE(draft.toRecipients.isEmpty());
    EXPECT_TRUE(draft.attachments.isEmpty());
}

// The save dialog offers the tab's title with ".sql" when it has no extension; the open dialog "*.sql".
TEST_F(QueryFilesTest, theDialogsOfferTheTitleAsASqlFileAndOpenListsSqlFiles) {
    struct Case {
        const char* title;
        const char* offered;
    };
    const Case cases[] = {
        {"Query", "Query.sql"}, {"report.txt", "report.txt"}, {"monthly.sql", "monthly.sql"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        QueryStudioViewController* studio = openStudio();
        studio->fromTab()->title = QString::fromLatin1(test.title);
        studio->contentController()->setQueryText(QStringLiteral("SELECT 1"));
        tapToolbar(studio, "Save");
        FileBrowserViewController* save = dialog(studio);
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(save->saveDialog);
        EXPECT_EQ(save->defaultFileName, QString::fromLatin1(test.offered));
        EXPECT_EQ(save->type, QStringLiteral("sql"));
        EXPECT_EQ(save->title(), QStringLiteral("Save Query"));
    }
    QueryStudioViewController* studio = openStudio();
    tapToolbar(studio, "Open");
    FileBrowserViewController* open = dialog(studio);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->saveDialog);
    EXPECT_EQ(open->defaultFileName, QStringLiteral("*.sql"));
    EXPECT_EQ(open->type, QStringLiteral("sql"));
    EXPECT_EQ(open->title(), QStringLiteral("Open Query"));
}

// A new file is written as UTF-8 and names the tab; an existing one is overwritten only after "Ok".
TEST_F(QueryFilesTest, savingWritesTheTextNamesTheTabAndAsksBeforeOverwriting) {
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    shown->setQueryText(QStringLiteral("SELECT 'ü' AS umlaut"));
    tapToolbar(studio, "Save");
    ASSERT_NE(dialog(studio), nullptr);
    studio->fileBrowseCompleted(chosen(documents, QStringLiteral("first.sql")), dialog(studio));
    EXPECT_EQ(contentsOf(documents + "/first.sql"), QStringLiteral("SELECT 'ü' AS umlaut").toUtf8());
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("first.sql"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Saved.")});

    makeFile(QStringLiteral("kept.sql"), "old text");
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer ? "Ok" : "Cancel");
        alerts.clear();
        shown->setQueryText(QStringLiteral("new text"));
        tapToolbar(studio, "Save");
        studio->fileBrowseCompleted(chosen(documents, QStringLiteral("kept.sql")), dialog(studio));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Confirmation"));
        EXPECT_EQ(alerts.shown().first().message, QStringLiteral("File already exists. Overwrite?"));
        EXPECT_EQ(alerts.shown().first().tag, 1000);
        EXPECT_EQ(alerts.shown().first().buttons,
                  QStringList({QStringLiteral("Cancel"), QStringLiteral("Ok")}));
        ASSERT_TRUE(alerts.answer(0, answer));
        EXPECT_EQ(contentsOf(documents + "/kept.sql"),
                  answer ? QByteArray("new text") : QByteArray("old text"));
        EXPECT_EQ(studio->fromTab()->title,
                  answer ? QStringLiteral("kept.sql") : QStringLiteral("first.sql"));
        EXPECT_EQ(alerts.count(), answer ? 2 : 1);
    }
}

// The text emptied while the dialog was open is no query; a failed write keeps the title and says why.
TEST_F(QueryFilesTest, anEmptiedTextOrAFailedWriteSavesNothingAndKeepsTheTitle) {
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    shown->setQueryText(QStringLiteral("SELECT 1"));
    tapToolbar(studio, "Save");
    shown->setQueryText(QString());
    studio->fileBrowseCompleted(chosen(documents, QStringLiteral("empty.sql")), dialog(studio));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Invalid Query")});
    EXPECT_FALSE(QFile::exists(documents + "/empty.sql"));

    alerts.clear();
    shown->setQueryText(QStringLiteral("SELECT 1"));
    tapToolbar(studio, "Save");
    // The folder chosen in the dialog is gone by the time the file is written.
    studio->fileBrowseCompleted(chosen(documents + "/gone", QStringLiteral("lost.sql")), dialog(studio));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    EXPECT_TRUE(alerts.shown().first().message.contains(QStringLiteral("lost.sql")));
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("Query"));
}

// A disk that fills while the query is written: the user is told why, the text and the title stay, no
// file or piece of one is left, and with room again the same text is saved whole.
TEST_F(QueryFilesTest, aSaveOntoAFullDiskSaysWhyKeepsTheTextAndLeavesNoFile) {
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    const QString text = QStringLiteral("SELECT 'J.\u00a0Doe'\r\n-- ") + QString(4000, QLatin1Char('x'));
    shown->setQueryText(text);
    const QStringList before = QDir(documents).entryList(QDir::Files | QDir::Hidden);
    tapToolbar(studio, "Save");
    {
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied());
        studio->fileBrowseCompleted(chosen(documents, QStringLiteral("full.sql")), dialog(studio));
    }
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    EXPECT_TRUE(alerts.shown().first().message.contains(QStringLiteral("full.sql")))
        << alerts.shown().first().message.toStdString();
    EXPECT_EQ(shown->queryText(), text);
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("Query"));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), before);

    alerts.clear();
    tapToolbar(studio, "Save");
    studio->fileBrowseCompleted(chosen(documents, QStringLiteral("full.sql")), dialog(studio));
    QFile saved(documents + "/full.sql");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), text.toUtf8());
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("full.sql"));
}

// A name as long as the file system allows saves over the earlier file; one byte longer fails with the
// cause, naming the file but not the folder, and keeps the title.
TEST_F(QueryFilesTest, aLongNameSavesOverTheEarlierFileAndATooLongOneSaysWhy) {
    QueryStudioViewController* studio = openStudio();
    QueryStudioContentViewController* shown = studio->contentController();
    const QString longest = QString(251, QLatin1Char('q')) + QStringLiteral(".sql");
    makeFile(longest, "old text");
    shown->setQueryText(QStringLiteral("new text"));
    tapToolbar(studio, "Save");
    studio->fileBrowseCompleted(chosen(documents, longest), dialog(studio));
    ASSERT_EQ(alerts.count(), 1);
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(contentsOf(documents + "/" + longest), QByteArray("new text"));
    EXPECT_EQ(messages().last(), QStringLiteral("Successfully Saved."));
    EXPECT_EQ(studio->fromTab()->title, longest);

    alerts.clear();
    const QString tooLong = QLatin1Char('r') + longest;
    tapToolbar(studio, "Save");
    studio->fileBrowseCompleted(chosen(documents, tooLong), dialog(studio));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    EXPECT_EQ(alerts.shown().first().message,
              QStringLiteral("The file \"%1\" could not be saved: File name too long.").arg(tooLong));
    EXPECT_EQ(studio->fromTab()->title, longest);
}

// Saved through the dialog onto a chain of links, the script lands in the file the chain ends in and only
// then is "Successfully Saved." shown; a chain to nothing and a folder of the name are refused at once with
// the reason, without asking to overwrite, and the tab keeps its title.
TEST_F(QueryFilesTest, aSaveThroughLinksReachesTheFinalFileAndANameItCannotTakeIsRefusedUnasked) {
    makeFile(QStringLiteral("real.sql"), "old text");
    makeFolder(QStringLiteral("dir.sql"));
    const auto link = [this](const char* target, const char* name) {
        return QFile::link(QLatin1String(target), documents + QLatin1Char('/') + QLatin1String(name));
    };
    ASSERT_TRUE(link("real.sql", "link.sql") && link("link.sql", "chain.sql"));
    ASSERT_TRUE(link("missing.sql", "dangling.sql") && link("dangling.sql", "broken.sql"));
    QueryStudioViewController* studio = openStudio();
    studio->contentController()->setQueryText(QStringLiteral("SELECT 'new'"));
    const auto saveAs = [&](const QString& name) {
        alerts.clear();
        tapToolbar(studio, "Save");
        FileBrowserViewController* save = dialog(studio);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return save->isViewLoaded() && save->view()->isVisible(); }, kWait));
        save->fileName()->setText(name);
        QTest::mouseClick(save->buttonSave(), Qt::LeftButton);
    };

    saveAs(QStringLiteral("chain.sql"));
    ASSERT_EQ(messages(), QStringList{QStringLiteral("File already exists. Overwrite?")});
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(contentsOf(documents + "/real.sql"), QByteArray("SELECT 'new'"));
    EXPECT_EQ(QFileInfo(documents + "/link.sql").symLinkTarget(), documents + "/real.sql");
    EXPECT_EQ(QFileInfo(documents + "/chain.sql").symLinkTarget(), documents + "/link.sql");
    EXPECT_EQ(messages().last(), QStringLiteral("Successfully Saved."));
    EXPECT_EQ(studio->fromTab()->title, QStringLiteral("chain.sql"));

    studio->fromTab()->title = QStringLiteral("Query");
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {{"broken.sql", "No such file or directory"}, {"dir.sql", "Is a directory"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString told = QStringLiteral("The file \"%1\" could not be saved: %2.")
                                 .arg(QLatin1String(c.name), QLatin1String(c.reason));
        saveAs(QLatin1String(c.name));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
        EXPECT_EQ(messages(), QStringList{told});
        // Told alike when the answer reaches the studio without the dialog's check.
        alerts.clear();
        studio->fileBrowseCompleted(chosen(documents, QLatin1String(c.name)), dialog(studio));
        EXPECT_EQ(messages(), QStringList{told});
        EXPECT_EQ(studio->fromTab()->title, QStringLiteral("Query"));
    }
    EXPECT_FALSE(QFileInfo::exists(documents + "/missing.sql"));
    EXPECT_TRUE(QFileInfo(documents + "/dir.sql").isDir());
}

// Control characters spelt out, so that a failed comparison shows where the texts part.
std::string spelt(const QByteArray& bytes) {
    QString shown = QString::fromUtf8(bytes);
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QChar(0x00a0), QStringLiteral("<nbsp>"))
        .replace(QChar(0x2028), QStringLiteral("<ls>"));
    return shown.toStdString();
}

// A file opened and saved untouched keeps its bytes but a byte order mark: every kind of line end, no-break
// spaces and line separators, and a run sends that same text; a no-break space pasted into a tab is saved
// as it is.
TEST_F(QueryFilesTest, aFileOpenedAndSavedUntouchedKeepsItsBytesAndAPastedNoBreakSpaceStays) {
    const QString text = QStringLiteral("SELECT 'J.\u00a0Doe'\r\nFROM t\rWHERE a = 'x\u2028y'\n\r\n-- end");
    makeFile(QStringLiteral("given.sql"), "\xEF\xBB\xBF" + text.toUtf8());
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(QStringLiteral("done")));
    QueryStudioViewController* studio = openStudio();
    // Saved through the dialog as the user saves: its name typed, its Save button pressed.
    const auto saveAs = [&](const QString& name) {
        tapToolbar(studio, "Save");
        FileBrowserViewController* save = dialog(studio);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return save->isViewLoaded() && save->view()->isVisible(); }, kWait));
        save->fileName()->setText(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return save->buttonSave()->isEnabled(); }, kWait));
        QTest::mouseClick(save->buttonSave(), Qt::LeftButton);
    };
    // The open dialog's answer.
    studio->openQuery(chosen(documents, QStringLiteral("given.sql")));
    ASSERT_EQ(studio->multiTab()->tabPages().size(), 2);
    ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 1, kWait);

    saveAs(QStringLiteral("copy.sql"));
    EXPECT_EQ(spelt(contentsOf(documents + "/copy.sql")), spelt(text.toUtf8()));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Saved.")});

    QTest::mouseClick(studio->contentController()->executeButton(), Qt::LeftButton);
    // The run is over (and the toolbar free again) once its reply is written.
    ASSERT_EVENTUALLY(studio->contentController()->result()->toPlainText() == QLatin1String("done"), kWait);
    ASSERT_EQ(executeRequests(), 1);
    const QJsonArray parameters = bridge.lastRequest().body.value("Parameters").toArray();
    ASSERT_GE(parameters.size(), 2);
    EXPECT_EQ(spelt(parameters[1].toString().toUtf8()), spelt(text.toUtf8()));

    alerts.clear();
    studio->newTab();
    ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 2, kWait);
    QPlainTextEdit* query = studio->contentController()->query();
    query->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(query, QStringLiteral("SELECT '"));
    QApplication::clipboard()->setText(QStringLiteral("J.\u00a0Doe"));
    QTest::keyClick(query, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(query, QStringLiteral("'"));
    saveAs(QStringLiteral("pasted.sql"));
    EXPECT_EQ(spelt(contentsOf(documents + "/pasted.sql")),
              spelt(QStringLiteral("SELECT 'J.\u00a0Doe'").toUtf8()));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Saved.")});
}

// Files other programs wrote, opened and saved over with no edit. Text that reads whole is saved as the
// same characters in UTF-8 without a question beyond the overwrite one. Where something is no text in the
// file's encoding the user is told at opening which bytes and where, and asked again before the save
// writes over them; Cancel leaves the file as it was.
TEST_F(QueryFilesTest, filesFromOtherProgramsAreReadAsTheyAreAndSavedOverOnlyAfterBeingTold) {
    const QString surrogate = QString::fromUtf16(u"\U0001F600");
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
        QString told; // what opening says; empty when the file reads whole
    } cases[] = {
        {"UTF-8 with a stray byte", "SELECT 'caf\xc3\xa9';\r\n-- \xff\r\n",
         QString::fromUtf16(u"SELECT 'caf\u00e9';\r\n-- \uFFFD\r\n"),
         QStringLiteral("was read as UTF-8, but some of it is no text in that encoding: the byte 0xFF at "
                        "offset 20.")},
        {"a UTF-8 mark and an invalid byte", "\xef\xbb\xbfSELECT 1 -- \xc3",
         QString::fromUtf16(u"SELECT 1 -- \uFFFD"),
         QStringLiteral("an incomplete character (0xC3) at offset 15.")},
        {"UTF-16 with a lone surrogate",
         QByteArray("\xff\xfe"
                    "a\0\x00\xd8"
                    "b\0",
                    8),
         QString::fromUtf16(u"a\uFFFDb"),
         QStringLiteral("was read as UTF-16LE, but some of it is no text in that encoding: half a surrogate "
                        "pair (0x00 0xD8) at offset 4.")},
        {"UTF-16 with an odd last byte", QByteArray("\xfe\xff\0a\0b\0", 7),
         QStringLiteral("ab") + QChar(0xFFFD), QStringLiteral("an incomplete character (0x00) at offset 6.")},
        {"UTF-16 whose first character is U+0000",
         QByteArray("\xff\xfe\0\0S\0"
                    "=\0\x3d\xd8\x00\xde",
                    12),
         QChar(0) + QStringLiteral("S=") + surrogate,
         {}},
        {"Windows-1252",
         "SELECT \x93quoted\x94 \x96 caf\xe9\x85",
         QString::fromUtf16(u"SELECT \u201cquoted\u201d \u2013 caf\u00e9\u2026"),
         {}},
    };
    QueryStudioViewController* studio = openStudio();
    int tabs = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(QStringLiteral("other.sql"), c.bytes);
        alerts.clear();
        // The open dialog's answer.
        studio->openQuery(chosen(documents, QStringLiteral("other.sql")));
        ASSERT_EQ(studio->multiTab()->tabPages().size(), ++tabs);
        ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), tabs - 1, kWait);
        EXPECT_EQ(studio->contentController()->queryText(), c.shown);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        } else {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages().first().startsWith(QStringLiteral("\"other.sql\" was read as")));
            EXPECT_TRUE(messages().first().contains(c.told)) << messages().first().toStdString();
            ASSERT_TRUE(alerts.answer(0, 0));
        }

        for (const int answer : {0, 1}) {
            if (answer == 0 && c.told.isEmpty())
                continue;
            alerts.clear();
            tapToolbar(studio, "Save");
            studio->fileBrowseCompleted(chosen(documents, QStringLiteral("other.sql")), dialog(studio));
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.shown().first().tag, 1000) << alerts.shown().first().message.toStdString();
            const QString question = alerts.shown().first().message;
            EXPECT_TRUE(question.endsWith(QStringLiteral("File already exists. Overwrite?")));
            EXPECT_EQ(question.contains(QStringLiteral("no text in that encoding")), !c.told.isEmpty())
                << question.toStdString();
            ASSERT_TRUE(alerts.answer(0, answer));
            EXPECT_EQ(contentsOf(documents + "/other.sql").toHex().toStdString(),
                      (answer ? c.shown.toUtf8() : c.bytes).toHex().toStdString());
            if (answer) {
                EXPECT_EQ(messages().last(), QStringLiteral("Successfully Saved."));
            }
        }
        // Once saved, the file holds what is shown: a second save asks only the overwrite question.
        alerts.clear();
        tapToolbar(studio, "Save");
        studio->fileBrowseCompleted(chosen(documents, QStringLiteral("other.sql")), dialog(studio));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("File already exists. Overwrite?")});
        ASSERT_TRUE(alerts.answer(0, 0));
    }
}

// A tab read inexactly warns again only over the file it came from, also through a link to it; saved
// under another name, the file it came from stays as it was.
TEST_F(QueryFilesTest, theQuestionBeforeOverwritingFollowsTheFileTheTextCameFrom) {
    makeFile(QStringLiteral("source.sql"), "SELECT 'caf\xc3\xa9' -- \xff");
    ASSERT_TRUE(QFile::link(documents + "/source.sql", documents + "/alias.sql"));
    makeFile(QStringLiteral("other.sql"), "old");
    QueryStudioViewController* studio = openStudio();
    studio->openQuery(chosen(documents, QStringLiteral("source.sql")));
    ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 1, kWait);
    ASSERT_EQ(alerts.count(), 1);
    ASSERT_TRUE(alerts.answer(0, 0));
    const struct {
        const char* name;
        bool warns;
    } cases[] = {{"other.sql", false}, {"alias.sql", true}, {"source.sql", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        studio->saveQuery(chosen(documents, QLatin1String(c.name)));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().message.contains(QStringLiteral("the byte 0xFF at offset 18")),
                  c.warns);
        ASSERT_TRUE(alerts.answer(0, 0));
    }
    alerts.clear();
    studio->saveQuery(chosen(documents, QStringLiteral("other.sql")));
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(contentsOf(documents + "/other.sql"),
              QString::fromUtf16(u"SELECT 'caf\u00e9' -- \uFFFD").toUtf8());
    EXPECT_EQ(contentsOf(documents + "/source.sql"), QByteArray("SELECT 'caf\xc3\xa9' -- \xff"));
}

// A reader counts in UTF-16 units, as the interface does, and may land between the halves of an emoji (at 6
// in "S0\nab" + emoji): the places it sets fall on whole characters, so neither Save Query nor a copy ever
// writes half of one.
TEST_F(QueryFilesTest, placesAReaderSetsInsideAnEmojiLeaveItWholeInWhatIsSavedAndCopied) {
    TextEditAccessible::install();
    const QString smiley = QStringLiteral("\U0001F600");
    const QString text = QStringLiteral("S0\nab") + smiley + QStringLiteral("cd\nEND\n");
    struct Case {
        const char* what;
        std::function<void(QPlainTextEdit*, QAccessibleInterface*)> act;
        QString saved;
        QString copied;
    };
    const std::vector<Case> cases{
        {"a key typed at a caret set inside the emoji",
         [](QPlainTextEdit* query, QAccessibleInterface* reader) {
             reader->textInterface()->setCursorPosition(6);
             QTest::keyClicks(query, QStringLiteral("Q"));
         },
         QStringLiteral("S0\nabQ") + smiley + QStringLiteral("cd\nEND\n"),
         {}},
        {"three Shift+Right from there copied",
         [](QPlainTextEdit* query, QAccessibleInterface* reader) {
             reader->textInterface()->setCursorPosition(6);
             for (int key = 0; key < 3; ++key)
                 QTest::keyClick(query, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(query, Qt::Key_C, Qt::ControlModifier);
         },
         text, smiley + QStringLiteral("cd")},
        {"a selection from inside the emoji copied",
         [](QPlainTextEdit* query, QAccessibleInterface* reader) {
             reader->textInterface()->setSelection(0, 6, 8);
             QTest::keyClick(query, Qt::Key_C, Qt::ControlModifier);
         },
         text, smiley + QStringLiteral("c")},
        {"text put in inside the emoji",
         [](QPlainTextEdit*, QAccessibleInterface* reader) {
             reader->editableTextInterface()->replaceText(6, 6, QStringLiteral("Q"));
         },
         QStringLiteral("S0\nabQ") + smiley + QStringLiteral("cd\nEND\n"),
         {}},
        {"the emoji's second half deleted",
         [](QPlainTextEdit*, QAccessibleInterface* reader) {
             reader->editableTextInterface()->deleteText(6, 7);
         },
         QStringLiteral("S0\nabcd\nEND\n"),
         {}},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueryStudioViewController* studio = openStudio();
        QueryStudioContentViewController* shown = studio->contentController();
        shown->setQueryText(text);
        QPlainTextEdit* query = shown->query();
        query->setFocus(Qt::MouseFocusReason);
        QApplication::clipboard()->clear();
        c.act(query, QAccessible::queryAccessibleInterface(query));
        const QString name = QStringLiteral("reader%1.sql").arg(++saved);
        alerts.clear();
        studio->saveQuery(chosen(documents, name));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Saved.")});
        EXPECT_EQ(contentsOf(documents + QLatin1Char('/') + name), c.saved.toUtf8());
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }
}

namespace {

// Random edits of the query of `studio`'s tab, the text sent being what a run would send.
RandomTextEditsRun runOnTheQueryOf(QueryStudioViewController* studio) {
    QueryStudioContentViewController* shown = studio->contentController();
    shown->query()->setFocus(Qt::MouseFocusReason);
    RandomTextEditsRun run;
    run.editor = shown->query();
    run.setText = [shown](const QString& text) { shown->setQueryText(text); };
    run.sentText = [shown] { return shown->queryText(); };
    return run;
}

QString runRandomEditsWithResizes(QueryStudioViewController* studio, unsigned seed) {
    RandomTextEditsRun run = runOnTheQueryOf(studio);
    run.pieceLength = 64;
    run.resizes = true;
    run.seed = seed;
    return runRandomTextEdits(run);
}

} // namespace

// Texts handed to a tab edited at random with the keys, the clipboard and drags: what Save writes and a run
// sends is always the text as the user sees it, untouched lines keeping their own ends.
TEST_F(QueryFilesTest, randomEditsOfAQueryAreSavedAsShown) {
    RandomTextEditsRun run = runOnTheQueryOf(openStudio());
    run.seed = 21;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    run.pieceLength = 64;
    run.seed = 22;
    const QString inPieces = runRandomTextEdits(run);
    EXPECT_TRUE(inPieces.isEmpty()) << inPieces.toStdString();
}

// The same with the window made narrower and wider and the font changed between edits: the statement's
// rows are always those of the statement held whole.
TEST_F(QueryFilesTest, randomEditsOfAQueryWithResizesShowTheRowsOfTheStatementHeldWhole) {
    QueryStudioViewController* studio = openStudio();
    const QString failure = runRandomEditsWithResizes(studio, 3004u);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Where a seam cannot move (a step waits to be redone) and the piece after it starts with spaces the row
// ends in, the next row starts after them, where the line held whole starts it.
TEST_F(QueryFilesTest, aRowEndingInSpacesAtASeamThatCannotMoveStartsWhereTheLineHeldWholeStartsIt) {
    QueryStudioViewController* studio = openStudio();
    // The width and font the run met such a seam from.
    QPlainTextEdit* query = studio->contentController()->query();
    query->window()->resize(520, query->window()->height());
    QFont font = query->font();
    font.setPointSize(11);
    query->setFont(font);
    const QString failure = runRandomEditsWithResizes(studio, 3008u);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// A selection longer than a piece of its line, dragged across two seams with the mouse, is saved moved:
// the file has it once, where it was let go, on another line or its own.
TEST_F(QueryFilesTest, aLongSelectionDraggedAcrossSeamsIsSavedMoved) {
    const QString kinds = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString line;
    for (int i = 0; i < 5000; ++i)
        line += kinds.at(i % kinds.size());
    const QString received = QStringLiteral("S0\n") + line + QStringLiteral("\nEND\n");
    const int from = 1022;
    const int to = from + 1034;
    const struct {
        const char* file;
        int dropAt;
    } cases[] = {{"along.sql", 2091}, {"after.sql", 5005}, {"before.sql", 1}};
    QueryStudioViewController* studio = openStudio();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QueryStudioContentViewController* shown = studio->contentController();
        const ExactPlainText* exact = ExactPlainText::of(shown->query());
        ASSERT_NE(exact, nullptr);
        // The editor takes the mouse again once the last save's dialog has gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->query()->isEnabled(); }, kWait));
        shown->setQueryText(received);
        ASSERT_GT(exact->seamCount(), 1);
        ASSERT_TRUE(dropSelectionAt(shown->query(), exact->documentPosition(from),
                                    exact->documentPosition(to), exact->documentPosition(c.dropAt)));
        ReferenceLines model(received);
        model.move(from, to, c.dropAt);
        // Saved through the dialog as the user saves: its name typed, its Save button pressed.
        tapToolbar(studio, "Save");
        FileBrowserViewController* save = dialog(studio);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return save->isViewLoaded() && save->view()->isVisible(); }, kWait));
        save->fileName()->setText(QLatin1String(c.file));
        ASSERT_TRUE(QTest::qWaitFor([&] { return save->buttonSave()->isEnabled(); }, kWait));
        QTest::mouseClick(save->buttonSave(), Qt::LeftButton);
        const QByteArray saved = contentsOf(documents + QLatin1Char('/') + QLatin1String(c.file));
        EXPECT_EQ(saved.size(), received.size());
        EXPECT_EQ(spelt(saved), spelt(model.expected().toUtf8()));
        EXPECT_EQ(messages().last(), QStringLiteral("Successfully Saved."));
    }
}

// Opening reads the file into a new tab titled with its name, twice into two tabs; an unreadable file
// adds none.
TEST_F(QueryFilesTest, openingAddsATabWithTheFileAndAFailedReadAddsNone) {
    makeFile(QStringLiteral("report.sql"), "SELECT 'ß'\nFROM t;");
    QueryStudioViewController* studio = openStudio();
    for (int n = 1; n <= 2; ++n) {
        tapToolbar(studio, "Open");
        studio->fileBrowseCompleted(chosen(documents, QStringLiteral("report.sql")), dialog(studio));
        ASSERT_EQ(studio->multiTab()->tabPages().size(), n + 1);
        EXPECT_EQ(studio->multiTab()->tabPages().at(n)->title, QStringLiteral("report.sql"));
        EXPECT_EQ(page(studio, n)->queryText(), QStringLiteral("SELECT 'ß'\nFROM t;"));
    }
    ASSERT_EVENTUALLY_EQ(studio->multiTab()->currentIndex(), 2, kWait);

    tapToolbar(studio, "Open");
    studio->fileBrowseCompleted(chosen(documents, QStringLiteral("missing.sql")), dialog(studio));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    EXPECT_TRUE(alerts.shown().first().message.contains(QStringLiteral("missing.sql")));
    EXPECT_EQ(studio->multiTab()->tabPages().size(), 3);
}

} // namespace

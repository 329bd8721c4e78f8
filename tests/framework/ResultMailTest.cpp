/*
 * Checks how a reply becomes CSV text and how that text leaves as a mail attachment. The helpers
 * build replies from columns and plain cell values, and ResultCsv::text turns them into quoted
 * lines ending in CRLF, table by table. The mail test gives a controller such a reply, calls
 * mail() and waits, because the draft or the alert arrives through the event loop. Recording
 * doubles stand in for the composer and the alert presenter.
 */
#include "GridDouble.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/ResultCsv.h"
#include "framework/data/TableDataController.h"
#include "platform/MailComposer.h"
#include "platform/RecordingAlertPresenter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Header is the text that reaches the CSV; Name is what the reply calls the column.
ResponseColumn column(const QString& name, const QString& header, quint64 order) {
    ResponseColumn made;
    made.Name = name;
    made.Header = header;
    made.Order = order;
    return made;
}

// Cells are given in stored order; the k-th cell belongs to the k-th column.
ResponseTablePtr tableOf(const ResponseColumns& columns, const QList<QVariantList>& rows) {
    // Cell k is stored with index k, so the values must be listed in the same order as the
    // columns.
    auto table = std::make_shared<ResponseTable>();
    table->Columns = columns;
    for (const QVariantList& values : rows) {
        auto row = std::make_shared<ResponseRow>();
        for (qsizetype k = 0; k < values.size(); ++k)
            row->Columns.append(ResponseRowColumn{static_cast<quint64>(k), values.at(k)});
        table->Rows.append(row);
    }
    return table;
}

MatrixResponsePtr replyOf(const QList<ResponseTablePtr>& tables) {
    auto reply = std::make_shared<MatrixResponse>();
    reply->Success = true;
    reply->Tables = tables;
    return reply;
}

TEST(ResultCsvTest, twoTablesAreSeparatedByALineOfCommasAndEachEndsWithAnEmptyLine) {
    // Three columns give a separator line of two commas. The numbers 1 and 2.5 come out quoted
    // like texts.
    const ResponseColumns three{column("a", "A", 0), column("b", "B", 1), column("c", "C", 2)};
    const QString csv =
        ResultCsv::text(replyOf({tableOf(three, {{"x", 1, "y"}}), tableOf(three, {{"p", 2.5, "q"}})}));
    EXPECT_EQ(csv, QStringLiteral("\"A\",\"B\",\"C\"\r\n\"x\",\"1\",\"y\"\r\n\r\n"
                                  ",,\r\n"
                                  "\"A\",\"B\",\"C\"\r\n\"p\",\"2.5\",\"q\"\r\n\r\n"));
}

TEST(ResultCsvTest, imageColumnsAreLeftOutAndQuotesBecomeSingleQuotes) {
    // The image column vanishes together with its "doc" cells, leaving two fields a line. An
    // absent header is still written as "", but an absent cell is written as nothing at all: the
    // second row becomes ,"n".
    const ResponseColumns columns{column("name", "Say \"hi\"", 0), column("QDGUDP_Image", "Image", 1),
                                  column("note", QString(), 2)};
    const QString csv = ResultCsv::text(
        replyOf({tableOf(columns, {{"a \"b\"", "doc", QVariant()}, {QString(), "doc", "n"}})}));
    EXPECT_EQ(csv, QStringLiteral("\"Say 'hi'\",\"\"\r\n\"a 'b'\",\r\n,\"n\"\r\n\r\n"));
}

TEST(ResultCsvTest, tablesWithoutRowsWriteNothing) {
    const ResponseColumns one{column("a", "A", 0)};
    // A null reply is accepted and gives an empty text, as does one without tables.
    EXPECT_TRUE(ResultCsv::text(nullptr).isEmpty());
    EXPECT_TRUE(ResultCsv::text(replyOf({})).isEmpty());
    EXPECT_TRUE(ResultCsv::text(replyOf({tableOf(one, {})})).isEmpty());
    // An empty first table adds no separator before the next one.
    EXPECT_EQ(ResultCsv::text(replyOf({tableOf(one, {}), tableOf(one, {{"v"}})})),
              QStringLiteral("\"A\"\r\n\"v\"\r\n\r\n"));
}

// Installs itself as the current composer while it lives and puts the previous one back on
// destruction, so other tests are not affected.
class RecordingComposer : public MailComposer {
public:
    RecordingComposer() : previous_(MailComposer::setCurrent(this)) {}
    ~RecordingComposer() override { MailComposer::setCurrent(previous_); }
    bool canSendMail() override { return true; }
    // Keeps the draft and never calls the completion, so nothing that waits for the mail to finish
    // will run.
    void compose(const MailDraft& draft, Completion) override { drafts.append(draft); }
    QList<MailDraft> drafts;

private:
    MailComposer* previous_;
};

TEST(ResultMailTest, mailsTheKeptReplyAsCsvBehindTheProgressOverlay) {
    LocalizedStrings::setTableForTesting({});
    RecordingComposer composer;
    RecordingAlertPresenter alerts;
    GridDouble grid;
    auto controller = std::make_shared<TableDataController>();
    grid.attach(controller.get());
    // The reply is set directly, so the mail is made from what the controller holds, with no load
    // before it.
    controller->response = replyOf({tableOf({column("a", "A", 0)}, {{"v"}})});

    controller->mail(nullptr);
    EXPECT_EQ(controller->lastClickedButton, 40u);
    // mail() returns before the draft exists; the wait keeps the event loop running until it does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composer.drafts.isEmpty(); }, 10000));
    const MailDraft draft = composer.drafts.first();
    EXPECT_EQ(draft.subject, "Result");
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "data.csv");
    EXPECT_EQ(draft.attachments.first().mimeType, "text/csv");
    EXPECT_EQ(draft.attachments.first().data, QByteArray("\"A\"\r\n\"v\"\r\n\r\n"));
    // Exactly one overlay is shown and then hidden, with no other call on the grid.
    EXPECT_EQ(grid.calls, (QStringList{"showHud", "hideHud"}));

    // Nothing to mail: a message instead of the composer.
    controller->response = replyOf({tableOf({column("a", "A", 0)}, {})});
    controller->mail(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 10000));
    EXPECT_EQ(alerts.shown().first().message, "No data to Email.");
    // Still the draft from the first mail. The overlay was hidden a second time, so it does not
    // stay up when there is nothing to send.
    EXPECT_EQ(composer.drafts.size(), 1);
    EXPECT_EQ(grid.calls.count("hideHud"), 2);
}

} // namespace

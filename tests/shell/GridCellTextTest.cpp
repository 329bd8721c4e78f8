#include "GridScreenFixture.h"

#include "platform/ShownText.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/RowLabel.h"
#include "support/EventuallyAsserts.h"

#include <QAccessible>
#include <QFile>
#include <fstream>
#include <malloc.h>

// What a grid shows and speaks of the values a bridge sends, read over a real socket from the raw reply
// text: numbers a double cannot hold, NULs in text, and one value of tens of megabytes.
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

class GridCellTextTest : public GridScreenFixture {
protected:
    // A table reply of three shown columns, Value, Status and Start Type, whose rows hold those JSON
    // texts as written.
    static QByteArray replyOf(const QList<QByteArray>& values) {
        QByteArray json =
            R"({"Success":true,"Id":"R1","Tables":[{"Name":"Services","CurrentPage":1,)"
            R"("TotalPages":1,"Columns":[{"Name":"Value","Header":"Value","Length":30,"Order":1,)"
            R"("Hide":"N"},{"Name":"Status","Header":"Status","Length":10,"Order":2,"Hide":"N"},)"
            R"({"Name":"Start Type","Header":"Start Type","Length":10,"Order":3,"Hide":"N"}],)"
            R"("Rows":[)";
        for (qsizetype r = 0; r < values.size(); ++r) {
            json += (r ? "," : "") + QByteArray(R"({"Order":)") + QByteArray::number(r) +
                    R"(,"Columns":[{"Column":1,"Value":)" + values.at(r) +
                    R"(},{"Column":2,"Value":"Running"},{"Column":3,"Value":"Automatic"}]})";
        }
        json += "]}]}";
        return json;
    }

    void serve(const QByteArray& reply) {
        FakeBridge::Behaviour behaviour;
        behaviour.body = FakeBridge::BodyKind::Raw;
        behaviour.rawBody = reply;
        bridge.setBehaviour(behaviour);
    }

    // Opens the grid and waits, longer than for a small reply, until its first row is drawn.
    CollectionViewCell* openFirstRows(qsizetype rows) {
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad, false);
        const bool shown = QTest::qWaitFor(
            [&] { return rowsShown(grid) == rows && grid->collectionView()->cellForItem(0) != nullptr; },
            60000);
        EXPECT_TRUE(shown) << "the rows never showed";
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        grid_ = grid;
        return shown ? grid->collectionView()->cellForItem(0) : nullptr;
    }

    QString shownValue(qint64 row) const {
        CollectionViewCell* cell = grid_->collectionView()->cellForItem(row);
        auto* label = cell ? viewWithTag<RowLabel>(cell, 101) : nullptr;
        return label ? label->text() : QStringLiteral("(no cell)");
    }

    static QString spokenName(QWidget* cell) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(cell);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    MainCollectionViewController* grid_ = nullptr;
};

TEST_F(GridCellTextTest, numbersADoubleCannotHoldShowAsTheBridgeWroteThem) {
    const struct {
        QByteArray written;
        QString shown;
    } cases[] = {
        {"1e400", "1e400"},
        {"-1e400", "-1e400"},
        {"1e-400", "1e-400"},
        {"18446744073709551616", "18446744073709551616"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-0", "-0"},
        {"0.1", "0.1"},
        {"42", "42"},
        {"1.5", "1.5"},
        {"1.0", "1"},
        {"-17", "-17"},
    };
    QList<QByteArray> values;
    for (const auto& c : cases)
        values.append(c.written);
    serve(replyOf(values));
    rowCount = int(values.size());
    ASSERT_NE(openFirstRows(values.size()), nullptr);
    for (qsizetype r = 0; r < values.size(); ++r) {
        SCOPED_TRACE(cases[r].written.toStdString());
        grid_->collectionView()->scrollToItem(r);
        ASSERT_EVENTUALLY(grid_->collectionView()->cellForItem(r) != nullptr, 5000);
        EXPECT_EQ(shownValue(r).toStdString(), cases[r].shown.toStdString());
    }
}

TEST_F(GridCellTextTest, aNulInACellIsShownAndSpokenAndTheColumnsAfterItAreHeard) {
    serve(replyOf({R"("a\u0000b")"}));
    CollectionViewCell* cell = openFirstRows(1);
    ASSERT_NE(cell, nullptr);
    const QString shown = QStringLiteral("a\u2400b");
    EXPECT_EQ(shownValue(0), shown);
    const QString name = spokenName(cell);
    EXPECT_FALSE(name.contains(QChar::Null));
    EXPECT_EQ(name, shown + QStringLiteral(", Running, Automatic"));
    // The row keeps the value as sent, for copying and forms.
    const ResponseRowPtr row = grid_->getGMGridData(0)->Data.value<ResponseRowPtr>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Columns.text(0), QStringLiteral("a") + QChar(QChar::Null) + QStringLiteral("b"));
}

qint64 statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::stoll(line.substr(length));
    }
    return -1;
}

// The process's peak resident size starts again from what it holds now; false where the system does
// not allow it.
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

TEST_F(GridCellTextTest, aValueOfFiftyMegabytesShowsItsBeginningWithinAFewTimesTheReplyInMemory) {
    // Text beyond ASCII and escapes, so the reading of each kind of text takes part.
    QByteArray value = "\"Beginning caf\xC3\xA9 \\u00e9t\\u00e9 ";
    const QByteArray piece =
        "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ \xE2\x82\xAC\\n";
    value.reserve(50 * 1024 * 1024 + piece.size() + 2);
    while (value.size() < 50 * 1024 * 1024)
        value += piece;
    value += '"';
    const QByteArray reply = replyOf({value});
    value.clear();
    value.squeeze();
    serve(reply);

    malloc_trim(0);
    if (!resetPeakMemory())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    const qint64 before = statusKilobytes("VmRSS:");

    CollectionViewCell* cell = openFirstRows(1);
    ASSERT_NE(cell, nullptr);
    const QString shown = shownValue(0);
    // A screen reader reads the row.
    const QString name = spokenName(cell);
    const double peak = double(statusKilobytes("VmHWM:") - before) * 1024;
    RecordProperty("peak_to_reply", QString::number(peak / double(reply.size()), 'f', 2).toStdString());

    const QString beginning = QStringLiteral("Beginning caf\u00e9 \u00e9t\u00e9 0123456789 abc");
    EXPECT_TRUE(shown.startsWith(beginning)) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.endsWith(kEllipsis));
    EXPECT_LE(shown.size(), ShownText::CellUnits + 1);
    EXPECT_TRUE(name.startsWith(beginning)) << name.left(80).toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(", Running, Automatic"))) << name.right(80).toStdString();
    EXPECT_LE(peak, 8.0 * double(reply.size()))
        << "peak " << peak / 1e6 << " MB for a reply of " << double(reply.size()) / 1e6 << " MB";

    // The row keeps the whole value.
    const ResponseRowPtr row = grid_->getGMGridData(0)->Data.value<ResponseRowPtr>();
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->Columns.text(0).size(), 45 * 1024 * 1024);
    EXPECT_TRUE(row->Columns.text(0).endsWith(QStringLiteral("\u20ac\n")));
}

} // namespace

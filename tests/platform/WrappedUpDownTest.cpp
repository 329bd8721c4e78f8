// Where lines wrap, Up and Down, with Shift and without, on lines in pieces whose rows hold tabs and faces
// land the caret and the anchor where they land on the lines held whole, row after row.
#include "platform/text/ExactPlainText.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace wrapped_up_down {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

QString escaped(const QString& text) {
    QString shown;
    for (const QChar c : text)
        shown += c == u'\n' ? u"\\n"_s : c == u'\t' ? u"\\t"_s : QString(c);
    return shown;
}

// Words, a tab between some of them, a face among them now and then.
QString randomLine(std::mt19937& random, int length) {
    static const QStringList words{u"select"_s,      u"a"_s,   u"customer_name,"_s,
                                   u"of"_s,          u"the"_s, u"WHERE"_s,
                                   u"x"_s,           u"(1,"_s, u"to"_s,
                                   u"=="_s,          u"ok"_s,  u"inventory"_s,
                                   u"unremarkable"_s};
    QString line;
    while (line.size() < length) {
        line += words.at(random() % words.size());
        line += random() % 5 == 0 ? u'\t' : u' ';
        if (random() % 12 == 0)
            line += u"\U0001F600 "_s;
    }
    line.truncate(length);
    if (line.endsWith(QChar::highSurrogate(0x1F600)))
        line.chop(1);
    return line;
}

QString randomText(std::mt19937& random) {
    QStringList lines;
    const int count = 2 + int(random() % 4);
    for (int i = 0; i < count; ++i)
        lines.append(randomLine(random, random() % 4 == 0 ? int(random() % 30) : 100 + int(random() % 250)));
    return lines.join(u'\n');
}

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

std::string nameOf(const Press& press) {
    return std::string(press.modifiers & Qt::ShiftModifier ? "Shift+" : "") +
           (press.key == Qt::Key_Up ? "Up" : "Down");
}

// Up and Down at random from random places: after each key the caret and the anchor are where the plain
// editor has them. A failure names the seed, the text, the place and the keys; that walk then ends.
TEST(WrappedUpDownTest, upAndDownOnRowsWithTabsAndFacesLandAsOnTheLinesHeldWhole) {
    const std::vector<Press> keys{{Qt::Key_Up, {}},
                                  {Qt::Key_Down, {}},
                                  {Qt::Key_Up, Qt::ShiftModifier},
                                  {Qt::Key_Down, Qt::ShiftModifier}};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        const QString text = randomText(random);
        PiecesBeside beside(text, {.sameViewHeight = false});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAlike(); }, kWait)) << "seed " << seed;
        for (int walk = 0; walk < 12; ++walk) {
            const int start = int(random() % (text.size() + 1));
            if (start > 0 && text.at(start - 1).isHighSurrogate())
                continue;
            beside.place(start, start);
            std::string pressed;
            for (int i = 0; i < 10; ++i) {
                const Press press = keys.at(random() % keys.size());
                pressed += nameOf(press) + " ";
                beside.press(press.key, press.modifiers);
                if (!beside.placesAlike()) {
                    ADD_FAILURE() << "seed " << seed << ", from " << start << ": " << pressed << "\n  "
                                  << beside.apart() << "\n  text \"" << escaped(text).toStdString() << "\"";
                    break;
                }
            }
        }
        EXPECT_EQ(beside.pieced.exact->text(), text);
    }
}

// `unit` over and over, `length` characters in all.
QString repeated(const QString& unit, int length) {
    QString line;
    while (line.size() < length)
        line += unit;
    line.truncate(length);
    if (line.endsWith(QChar::highSurrogate(0x1F600)))
        line.chop(1);
    return line;
}

// Up and Down, alone, one after another and with Shift, from every few places of lines with tabs and faces
// in pieces of 64, land as on the lines held whole; a case may paste text in first.
TEST(WrappedUpDownTest, upAndDownLandAsOnTheLinesHeldWhole) {
    struct Case {
        const char* what;
        QString text;
        // Pasted at `at` (the user's count) before the keys; none where null.
        QString pasted;
        int at = 0;
    };
    const QString faces = repeated(u"ok \U0001F600 the \U0001F600\U0001F600 of "_s, 70);
    const std::vector<Case> cases{
        {"faces, then tabs on the rows of later pieces",
         faces + repeated(u"select\tto inventory the\t(1, x == "_s, 330),
         {},
         0},
        {"tabs and faces among the words", repeated(u"ill\tWave \U0001F600 be gamma\tMMW x "_s, 400), {}, 0},
        {"faces alone", repeated(u"where \U0001F600 a \U0001F600 unremarkable "_s, 400), {}, 0},
        {"tabs alone", repeated(u"select\ta customer_name, of\t"_s, 400), {}, 0},
        {"tabs pasted into a line of faces", u"short\n"_s + repeated(u"to \U0001F600 the a "_s, 300),
         u"\t\tindented"_s, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesBeside beside(c.text, {.sameViewHeight = false});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAlike(); }, kWait));
        if (!c.pasted.isNull()) {
            QApplication::clipboard()->setText(c.pasted);
            beside.place(c.at, c.at);
            beside.press(Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAlike(); }, kWait));
        }
        ASSERT_GE(beside.pieced.exact->seamCount(), 3);
        const QString text = beside.whole->toPlainText();
        QList<int> from;
        for (int place = 0; place <= text.size(); place += 5)
            from.append(place > 0 && text.at(place - 1).isHighSurrogate() ? place + 1 : place);
        expectKeysLandAlike(beside.pieced, *beside.whole, from);
        EXPECT_EQ(beside.pieced.exact->text(), text);
    }
}

} // namespace wrapped_up_down

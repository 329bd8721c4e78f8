// Long lists by keys alone, heard as a screen reader hears them: the bridges' tiles, the saved machines,
// a machine's menu and a paged list of services are each one Tab stop. The arrows walk the rows, and a
// screen reader hears the keyboard on each row it comes to; Return opens the row as its Open does, Tab leaves
// the list for the toolbar in one step and Shift+Tab comes back to the row it left. The page controls
// say what they do.
#include "AppFixture.h"
#include "KeyboardWalk.h"
#include "platform/ui/NavigationBar.h"

#include <QApplication>
#include <QtMath>

namespace listkeyboardroad {

const QString kMachineLogonType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServiceCalls = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
constexpr int kServices = 60;
constexpr int kOtherBridges = 30;

// The bridges list shows the loopback bridge first, then the others as they were saved.
QString bridgeNameOf(qint64 tile) {
    return tile == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("10.0.1.%1").arg(tile - 1);
}

QString serviceName(qint64 row) {
    return QStringLiteral("Svc%1").arg(row, 2, 10, QLatin1Char('0'));
}

// One page of the services, as the request asks for it; the first load names no table and asks for
// page 1 in the body's page size.
QJsonObject servicesPage(const QJsonObject& body) {
    const QJsonObject asked = body.value("Tables").toArray().at(0).toObject();
    const qint64 askedSize =
        asked.isEmpty() ? body.value("PageSize").toInteger() : asked.value("PageSize").toInteger();
    const qint64 size = askedSize > 0 ? askedSize : kServices;
    const qint64 pages = qCeil(double(kServices) / double(size));
    const qint64 page = std::clamp<qint64>(asked.isEmpty() ? 1 : asked.value("Page").toInteger(), 1, pages);
    QList<QStringList> rows;
    for (qint64 row = (page - 1) * size; row < std::min<qint64>(page * size, kServices); ++row)
        rows.append({serviceName(row), QStringLiteral("Running")});
    QJsonObject reply = FakeBridge::textTableReply({"Name", "Status"}, rows, QStringLiteral("Services"), 20);
    QJsonArray tables = reply.value("Tables").toArray();
    QJsonObject table = tables.at(0).toObject();
    table.insert("CurrentPage", page);
    table.insert("TotalPages", pages);
    tables.replace(0, table);
    reply.insert("Tables", tables);
    return reply;
}

class ListKeyboardRoadTest : public AppFixture {
protected:
    void prepare() override {
        bridge.addReply(
            kMachineLogonType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        bridge.setHandler(kServiceCalls, QStringLiteral("GetServices"), servicesPage);
        saveMachine();
        saveLoopbackBridge();
        for (int i = 0; i < kOtherBridges; ++i) {
            BridgePtr other = Bridge::Add();
            other->setServer(QStringLiteral("10.0.1.%1").arg(i));
            other->setPort(9);
            other->setUserid(QStringLiteral("admin"));
            other->setPassword(md5(QStringLiteral("s3cret")));
            ASSERT_TRUE(other->Save());
        }
    }

    QWidget* toolbar() const { return window->navigationController()->toolbar(); }

    CollectionView* grid() const {
        auto* screen =
            qobject_cast<CollectionViewController*>(window->navigationController()->topViewController());
        return screen ? screen->collectionView() : nullptr;
    }

    // The keyboard is on a row (not on its Open) that says the text, heard as a list item.
    static bool onRowSaying(const QString& text) {
        QAccessibleInterface* now = KeyboardWalk::focused();
        return now && now->role() == QAccessible::ListItem && now->text(QAccessible::Name).contains(text) &&
               qobject_cast<CollectionViewCell*>(QApplication::focusWidget());
    }

    bool waitOnRowSaying(const QString& text) {
        return QTest::qWaitFor([&] { return onRowSaying(text); }, kWait);
    }

    // From the row the keyboard is on, one Tab leaves the list for the toolbar, and Shift+Tab comes back
    // to the row.
    void expectOneStopToTheToolbar() {
        const QString row = KeyboardWalk::focusedName();
        ASSERT_TRUE(onRowSaying(row)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
        KeyboardWalk::key(window.get(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && toolbar()->isAncestorOf(focus) &&
                    AccessibleTree::plays(KeyboardWalk::focused(), QAccessible::Button))
            << "Tab from " << row.toStdString() << " went to "
            << KeyboardWalk::whereTheKeyboardIs().toStdString();
        KeyboardWalk::key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(onRowSaying(row))
            << "Shift+Tab came back to " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    }

    // A key that moves the keyboard along the list: a screen reader hears it on the row it comes to, on
    // nothing inside it or beside it.
    void expectHeardMovingTo(Qt::Key key, const QString& text) {
        KeyboardWalk::key(window.get(), key);
        ASSERT_TRUE(waitOnRowSaying(text)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(KeyboardWalk::heardOn(window.get(), KeyboardWalk::focused()))
            << KeyboardWalk::heardFocused(window.get()).toStdString();
    }

    // The window has the keyboard, and the bars take it once the list has come.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        NavigationController* navigation = window->navigationController();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return navigation->toolbar()->isEnabled() && navigation->navigationBar()->isEnabled(); },
            kWait));
    }
};

TEST_P(ListKeyboardRoadTest, eachListIsOneStopWalkedByTheArrowsAndReturnOpensTheRowItComesTo) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(bridgeNameOf(1), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());

    // The bridges' tiles: in at a tile, Home to the first, the arrows on with the reader told of each.
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabIntoList(window.get(), &stops)) << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Home);
    ASSERT_TRUE(waitOnRowSaying(QStringLiteral("127.0.0.1")))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectOneStopToTheToolbar());
    ASSERT_NO_FATAL_FAILURE(expectHeardMovingTo(Qt::Key_Right, bridgeNameOf(1)));
    ASSERT_NO_FATAL_FAILURE(expectHeardMovingTo(Qt::Key_Right, bridgeNameOf(2)));
    ASSERT_NO_FATAL_FAILURE(expectHeardMovingTo(Qt::Key_End, bridgeNameOf(kOtherBridges)));
    ASSERT_NO_FATAL_FAILURE(expectOneStopToTheToolbar());
    // Return on the first tile logs on to its bridge, as its Open does.
    ASSERT_NO_FATAL_FAILURE(expectHeardMovingTo(Qt::Key_Home, QStringLiteral("127.0.0.1")));
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();

    // The saved machines, then the machine's menu: into the list by Tab, Return on the row.
    ASSERT_NE(waitSaying(QStringLiteral("FileServer"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), QStringLiteral("FileServer"), &stops))
        << stops.join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(expectOneStopToTheToolbar());
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Services"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), QStringLiteral("Services"), &stops))
        << stops.join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(expectOneStopToTheToolbar());
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();

    // Page 1 of the services: Tab from the first row reaches the toolbar in one step; the arrows select
    // as they go.
    ASSERT_NE(waitSaying(serviceName(0), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabIntoList(window.get(), &stops)) << stops.join(", ").toStdString();
    ASSERT_TRUE(waitOnRowSaying(serviceName(0))) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectOneStopToTheToolbar());
    ASSERT_NO_FATAL_FAILURE(expectHeardMovingTo(Qt::Key_Down, serviceName(1)));
    EXPECT_TRUE(KeyboardWalk::focused()->state().selected);
    const QList<QWidget*> round = AccessibleTree::tabStops(window.get());
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(
        std::count_if(round.begin(), round.end(), [&](QWidget* stop) { return grid()->isAncestorOf(stop); }),
        1);
}

TEST_P(ListKeyboardRoadTest, thePageControlsSayWhichPageTheyGoTo) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("FileServer")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Services")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(serviceName(0), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    const qint64 perPage = grid()->numberOfItems();
    ASSERT_LT(perPage, kServices);

    // Where the picker stands, the arrows are named for the pages: none is an item with no description.
    QAccessibleInterface* next = waitFor(QStringLiteral("Next page"), QAccessible::Button);
    ASSERT_NE(next, nullptr);
    QAccessibleInterface* previous =
        AccessibleTree::find(window.get(), QStringLiteral("Previous page"), QAccessible::Button);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(AccessibleTree::find(window.get(), QStringLiteral("Next item"), QAccessible::Button), nullptr);
    EXPECT_TRUE(previous->state().disabled);
    const QString pages = QString::number(qCeil(double(kServices) / double(perPage)));
    EXPECT_EQ(next->text(QAccessible::Description), QStringLiteral("Goes to 2/%1").arg(pages));

    // By keys: Tab to Next page, Space there; page 2 comes and Previous page says it goes back to 1.
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Next page"), QAccessible::Button, &stops))
        << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Space);
    ASSERT_NE(waitSaying(serviceName(perPage), QAccessible::ListItem), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previous->state().disabled; }, kWait));
    EXPECT_EQ(previous->text(QAccessible::Description), QStringLiteral("Goes to 1/%1").arg(pages));
    EXPECT_TRUE(AccessibleTree::focusOrderFaults(window.get()).isEmpty())
        << AccessibleTree::focusOrderFaults(window.get()).join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ListKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace listkeyboardroad

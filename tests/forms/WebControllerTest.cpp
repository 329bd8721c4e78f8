/*
 * Runs a web form against a small HTTP server inside the test process and checks the three ways a
 * load can end: a JSON document, a body that does not parse, and no connection at all. The fixture
 * starts the server, then the window; each test pushes a form and waits with the QTRY macros,
 * which keep the event loop turning so that server and client can both work. The bound row, the
 * loading overlay and the recorded alerts show the outcome.
 */
#include "FormWindowFixture.h"
#include "forms/controller/FenmarchWebController.h"
#include "platform/ui/ViewTag.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>

namespace {

// A form filled from JSON served on a loopback port.
class WebControllerTest : public FormWindowFixture {
protected:
    void SetUp() override {
        FormWindowFixture::SetUp();
        server.route(QStringLiteral("/form.json"), [] {
            return QHttpServerResponse(QByteArrayLiteral("application/json"),
                                       QByteArrayLiteral("{\"name\":\"Sales\"}"));
        });
        // Labelled as JSON but not parseable, so the request itself succeeds and only reading the
        // body fails.
        server.route(QStringLiteral("/broken"), [] {
            return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArrayLiteral("{not json"));
        });
        // With no port given, the system picks a free one, so parallel runs do not collide; zero
        // means that listening failed.
        port = server.listen(QHostAddress::LocalHost);
        ASSERT_NE(port, 0);
        openWindow(kPhone, Device::Idiom::Phone);
    }

    QString address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    }

    // A web form whose root names its address; its one row is bound to "name" and starts as given.
    FenmarchWebController* openWebForm(const QString& url, const QString& start) {
        // The root carries both the controller's class name and the address, so both are set
        // before classControllerForRoot makes the form from it.
        auto root = std::make_shared<FmRootElement>();
        root->setControllerName(QStringLiteral("FenmarchWebController"));
        root->setObject(url);
        auto section = std::make_shared<FmSection>();
        // Kept in the fixture so that the tests can read the row's value after the load.
        row = std::make_shared<TestEntryElement>("Name", "textValue:name", "name");
        row->textValue = start;
        section->addElement(row);
        root->addSection(section);
        auto* form = qobject_cast<FenmarchWebController*>(FenmarchController::classControllerForRoot(root));
        EXPECT_NE(form, nullptr);
        navigation()->pushViewController(form);
        return form;
    }

    // An overlay that is gone and one that is merely hidden both count as not shown.
    static bool overlayShown(FenmarchController* form) {
        QWidget* overlay = viewWithTag(form->view(), FenmarchController::LoadingViewTag);
        return overlay && overlay->isVisible();
    }

    QHttpServer server;
    quint16 port = 0;
    std::shared_ptr<TestEntryElement> row;
};

TEST_F(WebControllerTest, bindsTheFetchedDocumentBehindTheLoadingOverlay) {
    FenmarchWebController* form = openWebForm(address(QStringLiteral("/form.json")), QString());
    EXPECT_EQ(form->url, address(QStringLiteral("/form.json")));
    EXPECT_TRUE(overlayShown(form));
    QTRY_COMPARE_WITH_TIMEOUT(row->textValue, QStringLiteral("Sales"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(form), 3000);
    EXPECT_EQ(form->fenmarchTableView()->cellForElement(*row)->detailTextLabel()->text(),
              QStringLiteral("Sales"));
    EXPECT_TRUE(alerts.isEmpty());
}

// A body that is not JSON leaves the form as it was.
TEST_F(WebControllerTest, leavesTheFormAsItWasForABodyThatIsNotJson) {
    FenmarchWebController* form = openWebForm(address(QStringLiteral("/broken")), QStringLiteral("kept"));
    // The text is "kept" before and after, so it cannot tell when the load has ended; the overlay
    // going away does.
    QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(form), 5000);
    EXPECT_EQ(row->textValue, QStringLiteral("kept"));
    EXPECT_TRUE(alerts.isEmpty());
}

// A transport failure empties the form and tells the person.
TEST_F(WebControllerTest, aTransportFailureEmptiesTheFormAndShowsTheError) {
    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection should be refused quickly instead of running into a timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 unused = closed.serverPort();
    closed.close();
    FenmarchWebController* form =
        openWebForm(QStringLiteral("http://127.0.0.1:%1/form.json").arg(unused), QStringLiteral("old"));
    QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, 5000);
    // Starting from "old", a null text shows that the row was cleared and not just left alone.
    EXPECT_TRUE(row->textValue.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(form), 3000);
}

} // namespace

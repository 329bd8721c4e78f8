// The workspace's menu commands against the fake PC: what each sends, how each reads its reply, and the
// commands that stop before sending anything.
#include "modules/visualstudio/VisualStudioCommands.h"
#include "VisualStudioWindowFixture.h"
#include "core/bridge/ResponseRow.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/tabs/MultiTabView.h"
#include "support/ModuleWindowFixture.h"

#include <QJsonDocument>

namespace {

// Stands for the dialog a command opened: its type tag and whether it saves.
class DialogDouble : public QObject, public FileBrowserDialog {
public:
    // The tag and the save flag are members of FileBrowserDialog, so they are assigned in the
    // body: an initializer list cannot name members of a base.
    DialogDouble(const QString& tag, bool save) {
        type = tag;
        saveDialog = save;
    }
};

// Drives a command by the PC's dialog of that tag handing back the chosen file.
std::function<void(VisualStudioViewController*)> chosenIn(const char* tag, bool save,
                                                          const FileInfoPtr& chosen) {
    // Everything is captured by value because the function is kept in a case table and called
    // after chosenIn has returned. The tag is copied as a bare pointer, so pass a string literal.
    // The dialog lives only for the call: what a command needs from it must be read before
    // fileBrowseCompleted returns, not when the PC replies.
    return [=](VisualStudioViewController* workspace) {
        DialogDouble dialog(QString::fromLatin1(tag), save);
        workspace->fileBrowseCompleted(chosen, &dialog);
    };
}

// Adds nothing to the fixture; the class gives these tests a suite name of their own, to which the
// sizes at the end are bound.
class VisualStudioCommandsTest : public VisualStudioWindowFixture {};

// Each case prepares the PC's reply, opens a fresh solution, drives the command, then compares the
// one request sent and what the reply did. The order matters: the parameters can be read only once
// the request has arrived, and the outcome only once the reply has been handled.
TEST_P(VisualStudioCommandsTest, eachCommandSendsItsParametersAndReadsItsReplyInOrder) {
    struct Case {
        const char* what;
        const char* method;
        QJsonArray reply;
        // Handed to openSolution. The cases that expect "p1" as the project set it; at the
        // solution's root there is no project to send, and "existing project at the root" expects
        // an empty first parameter.
        bool deeper;
        // Does what the user would do, up to the choice that sends the request. Expectations on
        // the steps before the reply belong here, since check runs later.
        std::function<void(VisualStudioViewController*)> drive;
        QJsonArray parameters; // after the connection token
        // Left empty when the reply is just a message; the loop then expects its first value as
        // the alert's text.
        std::function<void(VisualStudioViewController*)> check;
    };
    const Case cases[] = {
        {"new solution typed in a folder",
         "NewSolution",
         {"D:/work/Store.sln", "Store.sln"},
         false,
         chosenIn("ROOT", true, file(QStringLiteral("Store"), QString(), QStringLiteral("D:/work"))),
         {"D:/work", "Store"},
         [](VisualStudioViewController* workspace) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the lines below
             // from reading a null solution; the loop goes on with the next case.
             ASSERT_TRUE(workspace->solution);
             EXPECT_EQ(workspace->solution->fullName, QStringLiteral("D:/work/Store.sln"));
             EXPECT_EQ(workspace->solution->name, QStringLiteral("Store.sln"));
             EXPECT_TRUE(workspace->multiTab()->tabPages().isEmpty());
         }},
        {"new solution from a dialog of another tag",
         "NewSolution",
         {"D:/work/Store.sln", "Store.sln"},
         false,
         chosenIn("Other", true, file(QStringLiteral("Store"), QString(), QStringLiteral("D:/work"))),
         {"D:/work", "Store"},
         [](VisualStudioViewController* workspace) {
             // Same request and same result as with the tag "ROOT": for a dialog that saves, an
             // unfamiliar tag still means a new solution.
             ASSERT_TRUE(workspace->solution);
             EXPECT_EQ(workspace->solution->fullName, QStringLiteral("D:/work/Store.sln"));
         }},
        {"new solution over a chosen file",
         "NewSolution",
         {"D:/work/Old.sln", "Old.sln"},
         false,
         chosenIn("ROOT", true, file(QStringLiteral("Old.sln"), QStringLiteral("D:/work/Old.sln"))),
         {"", "D:/work/Old.sln"},
         [](VisualStudioViewController* workspace) {
             // A chosen file has a path, so the folder is sent empty and the whole path goes
             // second: "", "D:/work/Old.sln". A typed name has no path and is sent as folder and
             // name: "D:/work", "Store".
             ASSERT_TRUE(workspace->solution);
             EXPECT_EQ(workspace->solution->fullName, QStringLiteral("D:/work/Old.sln"));
         }},
        {"close",
         "CloseSolution",
         {"Solution closed."},
         false,
         [](VisualStudioViewController* workspace) {
             workspace->commands()->closeSolution();
             // Has to be looked at here, straight after the call: by the time check runs the reply
             // is in, and an early release could not be told from a late one.
             EXPECT_FALSE(workspace->solution) << "let go before the PC answers";
         },
         {},
         [](VisualStudioViewController* workspace) { EXPECT_FALSE(workspace->explorerPanel()); }},
        {"existing project at the root",
         "NewProject",
         {"Project added."},
         false,
         chosenIn("Add Existing Project", false,
                  file(QStringLiteral("Api.csproj"), QStringLiteral("C:/src/Api.csproj"))),
         {"", "C:/src/Api.csproj", ""},
         {}},
        {"existing item in a project",
         "AddItem",
         {"Item added."},
         true,
         chosenIn("Add Existing Item", false,
                  file(QStringLiteral("Tax.cs"), QStringLiteral("C:/lib/Tax.cs"))),
         {"p1", "", "C:/lib/Tax.cs"},
         {}},
        {"reference to a browsed assembly",
         "AddReference",
         {"Reference added."},
         true,
         chosenIn("DLL", false, file(QStringLiteral("Json.dll"), QStringLiteral("C:/lib/Json.dll"))),
         {"p1", "C:/lib/Json.dll", ""},
         {}},
        {"reference to a project of the solution",
         "AddReference",
         {"Reference added."},
         true,
         [this](VisualStudioViewController* workspace) {
             // Two lists follow one another. Row 0 of the three choices leads to the projects, and
             // row 1 of those is p3, which is sent as the third parameter while the assembly path
             // stays empty.
             workspace->commands()->showAddReference();
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 3, "Add Reference", 0));
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 2, "Select Project", 1));
             EXPECT_EQ(lastParametersOf(QStringLiteral("GetProjects")), (QJsonArray{kConnection, "p1"}));
         },
         {"p1", "", "p3"},
         {}},
        {"reference to an assembly of the PC",
         "AddReference",
         {"Reference added."},
         true,
         [this](VisualStudioViewController* workspace) {
             // Row 1 of the choices leads to the PC's assemblies. The chosen row's FullName is
             // sent as the second parameter, and the project id after it stays empty.
             workspace->commands()->showAddReference();
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 3, "Add Reference", 1));
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 1, "Select Assembly", 0));
             EXPECT_EQ(lastParametersOf(QStringLiteral("GetGAC")), (QJsonArray{kConnection, "p1"}));
         },
         {"p1", "C:/gac/System.Xml.dll", ""},
         {}},
        {"configuration",
         "ActivateConfig",
         {"Release is active."},
         false,
         [this](VisualStudioViewController* workspace) {
             // Row 1 of the configurations is x64 with Release. Its request carries no project,
             // only the connection token, as the check on GetConfig shows.
             workspace->commands()->showBuildConfig();
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 2, nullptr, 1));
             EXPECT_EQ(lastParametersOf(QStringLiteral("GetConfig")), (QJsonArray{kConnection}));
         },
         {"Release", "x64"},
         {}},
        {"error in a file",
         "GetErrorFile",
         {"int a;\nint b = ;\n", "Cart.cs", "int\r\nif", "//[^\\n]*"},
         false,
         [this](VisualStudioViewController* workspace) {
             // Row 1 is the error that has a file and a line. Its Project, File, Line and Column
             // are sent in that order, though the table lists Project last.
             workspace->commands()->showErrorList();
             ASSERT_NO_FATAL_FAILURE(pick(workspace, 2, "Errors", 1));
         },
         {"Shop", "C:/src/Cart.cs", "2", "9"},
         [](VisualStudioViewController* workspace) {
             // The reply's four values are the text, the tab's title, the keywords and the comment
             // pattern.
             SourceContentViewController* page = workspace->currentSourcePage();
             ASSERT_TRUE(page);
             EXPECT_EQ(page->source()->toPlainText(), QStringLiteral("int a;\nint b = ;\n"));
             EXPECT_EQ(workspace->multiTab()->tabPages().last()->title, QStringLiteral("Cart.cs"));
             // The reply names only "Cart.cs"; the full path comes from the row that was tapped.
             EXPECT_EQ(page->sourceFile, QStringLiteral("C:/src/Cart.cs"));
             // The keywords arrive as one string with a line break between them: "int\r\nif"
             // becomes two entries, with no carriage return left on the first.
             EXPECT_EQ(page->syntax.keywords, (QStringList{"int", "if"}));
             EXPECT_EQ(page->syntax.comments, QStringLiteral("//[^\\n]*"));
         }},
    };
    // The lists' rows; the configuration's columns come in another order than the handler reads them.
    bridge.addReply(kVisualStudioService, QStringLiteral("GetProjects"),
                    tableReply({"Id", "Name"}, {{"p2", "Web"}, {"p3", "Core"}}));
    bridge.addReply(kVisualStudioService, QStringLiteral("GetGAC"),
                    tableReply({"Name", "FullName"}, {{"System.Xml", "C:/gac/System.Xml.dll"}}));
    // Reading by position would send "x64", "Release" for the second row; the case expects
    // "Release", "x64", so the columns have to be found by name.
    bridge.addReply(kVisualStudioService, QStringLiteral("GetConfig"),
                    tableReply({"Platform", "Config"}, {{"Any CPU", "Debug"}, {"x64", "Release"}}));
    bridge.addReply(
        kVisualStudioService, QStringLiteral("GetErrorList"),
        tableReply({"Description", "File", "Line", "Column", "Project"},
                   {{"CS1002", "", "0", "0", "Shop"}, {"CS1525", "C:/src/Cart.cs", "2", "9", "Shop"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge.addReply(kVisualStudioService, QString::fromLatin1(c.method), single(true, c.reply));
        VisualStudioViewController* workspace = openSolution(c.deeper);
        // The bridge counts across the whole loop and several cases share a method, NewSolution
        // among them, so the request is recognised by the count rising by one from here.
        const int before = requestsOf(QString::fromLatin1(c.method));
        // Taken after the solution is open, so that an alert from opening it is not mistaken for
        // the answer to the command.
        const int alertsBefore = alerts.count();

        c.drive(workspace);

        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QString::fromLatin1(c.method)) == before + 1; }, kWait));
        QJsonArray expected{kConnection};
        for (const QJsonValue& value : c.parameters)
            expected.append(value);
        // Compared as compact JSON text, so a mismatch prints both arrays whole, and a line sent
        // as the number 2 would differ from the expected string "2".
        EXPECT_EQ(
            QJsonDocument(lastParametersOf(QString::fromLatin1(c.method))).toJson(QJsonDocument::Compact),
            QJsonDocument(expected).toJson(QJsonDocument::Compact));
        // A message reply is shown as it came; the others are read row by row.
        if (c.check) {
            // The error case ends with a source page, the others with an alert; whichever comes
            // first shows that the reply has been handled.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return alerts.count() > alertsBefore || workspace->currentSourcePage(); }, kWait));
            c.check(workspace);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > alertsBefore; }, kWait));
            EXPECT_EQ(alerts.shown().last().message, c.reply.first().toString());
        }
        // Ends this case's window, so the next one starts without its tabs, lists or solution. The
        // workspace pointer must not be used past this point.
        window.reset();
        alerts.clear();
    }
}

TEST_P(VisualStudioCommandsTest, commandsThatDoNotApplyStopBeforeSendingAnything) {
    bridge.addReply(kVisualStudioService, QStringLiteral("GetErrorList"),
                    tableReply({"File", "Line", "Column", "Project"},
                               {{"C:/src/Cart.cs", "0", "0", "Shop"}, {"C:/src/Cart.cs", "3", "1", "Shop"}}));
    VisualStudioViewController* workspace = openWorkspace();

    workspace->commands()->newProjectCommand();
    // Counted without waiting: the refusal is shown within the call itself, as no reply is needed
    // for it.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().last().message,
              QStringLiteral("First create a blank solution and then add projects to it."));
    EXPECT_FALSE(workspace->fbViewcontroller) << "no dialog without a solution";

    window.reset();
    alerts.clear();
    workspace = openSolution(false);
    // Taken once the solution is open, so that the requests made by opening it do not count.
    const int sent = int(bridge.requests().size());
    workspace->commands()->newItemCommand();
    EXPECT_FALSE(workspace->fbViewcontroller) << "no item at the solution's root";
    workspace->commands()->showAddReference();
    // One alert after two commands: the item command gave up silently, and only Add Reference told
    // the user why. The two spaces in the message below are part of the text compared.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Project is  not open."));

    EXPECT_EQ(int(bridge.requests().size()), sent);

    // A row without a line leaves the list open; an error in an open file shows that tab unmarked.
    bridge.addReply(kVisualStudioService, QStringLiteral("DownloadFileContent"), single(true, {"x", "", ""}));
    // The path is the one both error rows name, which is how the list can find the file already
    // open.
    workspace->openFile(QStringLiteral("f1"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->currentSourcePage() != nullptr; }, kWait));
    workspace->commands()->showErrorList();
    ListSelectViewController* errors = waitForList(workspace, 2);
    ASSERT_TRUE(errors);
    // Row 0 has line "0", which is no place to go to: the tap is ignored and the same list stays
    // visible.
    tap(errors, 0);
    EXPECT_EQ(workspace->commands()->visibleList(), errors);
    tap(errors, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->commands()->visibleList() == nullptr; }, kWait));
    EXPECT_EQ(workspace->multiTab()->tabPages().size(), 1);
    EXPECT_EQ(requestsOf(QStringLiteral("GetErrorFile")), 0);
}

TEST_P(VisualStudioCommandsTest, aReplyWithoutRowsIsReportedAndChangesNothing) {
    const QString missing = QStringLiteral("The bridge reported success but sent no result.");
    // Success with an empty result: the reply is not a failure, yet there is no first row to read
    // a solution or a file from.
    bridge.addReply(kVisualStudioService, QStringLiteral("NewSolution"), single(true, {}));
    bridge.addReply(kVisualStudioService, QStringLiteral("GetErrorFile"), single(true, {}));
    bridge.addReply(
        kVisualStudioService, QStringLiteral("GetErrorList"),
        tableReply({"File", "Line", "Column", "Project"}, {{"C:/src/Cart.cs", "3", "1", "Shop"}}));
    VisualStudioViewController* workspace = openSolution(false);
    // Kept as a copy, because a wrongly opened solution would replace the object it is read from.
    const QString before = workspace->solution->fullName;

    chosenIn("ROOT", true, file(QStringLiteral("Store"), QString(), QStringLiteral("D:/work")))(workspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
    EXPECT_EQ(alerts.shown().last().message, missing);
    ASSERT_TRUE(workspace->solution);
    EXPECT_EQ(workspace->solution->fullName, before) << "no empty solution opened";

    alerts.clear();
    workspace->commands()->showErrorList();
    // The list itself has a row, so this gets past the first request; the empty reply is the one
    // for the file.
    ASSERT_NO_FATAL_FAILURE(pick(workspace, 1, "Errors", 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
    EXPECT_EQ(alerts.shown().last().message, missing);
    EXPECT_FALSE(workspace->currentSourcePage()) << "no empty page";
}

TEST_P(VisualStudioCommandsTest, aTestAssemblyOpensOneTabAndIsShownAgainByItsName) {
    int made = 0;
    // The maker replaces the real page with a plain controller and counts its calls, which tells a
    // tab shown again from one built twice.
    VisualStudioCommands::setUnitTestPageMaker([&made](const FileInfoPtr&) {
        ++made;
        return new MainCollectionViewController;
    });
    VisualStudioViewController* workspace = openWorkspace();
    DialogDouble dialog(QStringLiteral("Unit Test"), false);

    workspace->fileBrowseCompleted(
        file(QStringLiteral("Shop.Tests.dll"), QStringLiteral("C:/bin/Shop.Tests.dll")), &dialog);
    // The same file a second time: the maker must not be called again, and the tab count stays at
    // one. No solution is open, and none is needed.
    workspace->fileBrowseCompleted(
        file(QStringLiteral("Shop.Tests.dll"), QStringLiteral("C:/bin/Shop.Tests.dll")), &dialog);

    EXPECT_EQ(made, 1);
    ASSERT_EQ(workspace->multiTab()->tabPages().size(), 1);
    EXPECT_EQ(workspace->multiTab()->tabPages().first()->title, QStringLiteral("Shop.Tests.dll"));
}

TEST_P(VisualStudioCommandsTest, eachFileCommandOpensThePcsDialogWithItsPatternTagAndTitle) {
    struct Case {
        const char* what;
        // A pointer to the member function, so that one loop can call each command on the
        // workspace of its own pass.
        void (VisualStudioCommands::*open)();
        bool save;
        const char* pattern;
        const char* tag;
        const char* folder;
        const char* title;
    };
    const Case cases[] = {
        {"open", &VisualStudioCommands::openSolutionDialog, false, "*.sln", "ROOT", "", "Open Solution"},
        {"new", &VisualStudioCommands::newSolutionDialog, true, "*.sln", "ROOT", "", "New Solution"},
        {"project template", &VisualStudioCommands::newProjectCommand, false, "*.vstemplate",
         "ProjectTemplates", "ProjectTemplates", "Select Template"},
        {"item template", &VisualStudioCommands::newItemCommand, false, "*.vstemplate", "ItemTemplates",
         "ItemTemplates", "Select Template"},
        {"existing project", &VisualStudioCommands::existingProjectDialog, false, "*.*",
         "Add Existing Project", "", "Add Existing Project"},
        {"existing item", &VisualStudioCommands::existingItemDialog, false, "*.*", "Add Existing Item", "",
         "Add Existing Item"},
        {"test assembly", &VisualStudioCommands::unitTestDialog, false, "*.dll", "Unit Test", "",
         "Open Test dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened at a project, since the table includes commands that refuse otherwise: a new
        // project needs a solution, and a new item needs a project.
        VisualStudioViewController* workspace = openSolution(true);

        (workspace->commands()->*c.open)();

        // The dialog's fields belong to FileBrowserDialog, not to the controller's type; the cast
        // gives null if the controller opened is no file dialog.
        auto* dialog = dynamic_cast<FileBrowserDialog*>(workspace->fbViewcontroller.data());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->saveDialog, c.save);
        // Before the user chooses, the file name field holds the filter pattern, such as "*.sln".
        EXPECT_EQ(dialog->defaultFileName, QString::fromLatin1(c.pattern));
        EXPECT_EQ(dialog->type, QString::fromLatin1(c.tag));
        EXPECT_EQ(dialog->startupDir, QString::fromLatin1(c.folder));
        EXPECT_EQ(workspace->fbViewcontroller->screen->title, QString::fromLatin1(c.title));
        window.reset();
    }
    // Add Reference's Browse closes the choice first, then opens the dialog for an assembly file.
    VisualStudioViewController* workspace = openSolution(true);
    workspace->commands()->showAddReference();
    ASSERT_NO_FATAL_FAILURE(pick(workspace, 3, "Add Reference", 2));
    // Unlike the commands above, this one has to be waited for, because the dialog opens only
    // after the list of choices has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->fbViewcontroller != nullptr; }, kWait));
    auto* browse = dynamic_cast<FileBrowserDialog*>(workspace->fbViewcontroller.data());
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->defaultFileName, QStringLiteral("*.dll"));
    EXPECT_EQ(browse->type, QStringLiteral("DLL"));
    EXPECT_EQ(workspace->fbViewcontroller->screen->title, QStringLiteral("Add Reference"));
    EXPECT_EQ(workspace->commands()->visibleList(), nullptr);
    window.reset();

    // A chosen template is kept for the explorer's name form.
    workspace = openSolution(false);
    chosenIn("ProjectTemplates", false,
             file(QStringLiteral("Library.vstemplate"), QStringLiteral("T:/Library.vstemplate")))(workspace);
    // Read straight after the choice, with no wait: the path is stored within fileBrowseCompleted
    // and does not depend on a reply.
    EXPECT_EQ(workspace->lastSelectedTemplate(), QStringLiteral("T:/Library.vstemplate"));
}

// Runs each test at a narrow upright size and at a wide one, so a command has to behave the same
// in both layouts.
INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioCommandsTest,
                         ::testing::Values(QSize(390, 844), QSize(1024, 768)));

} // namespace

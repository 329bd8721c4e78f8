// The six database modules' saved lists and forms, side by side: each module is one row of the table,
// reached through its list screen's definition and the class names it holds.
#include "DatabaseFixture.h"
#include "core/utilities/Util.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/modules/SavedConnectionForm.h"
#include "forms/modules/SavedConnectionList.h"
#include "framework/factory/ScreenFactory.h"
#include "framework/registry/ClassRegistry.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/presentation/DetailFormRegistry.h"

namespace {

// A form row: its caption, bind string and kind ('T' text, 'S' secret, 'N' number, 'B' switch).
struct FormRow {
    const char* title;
    // The part after the colon is the connection's field, and the caption may differ from it:
    // "server" is shown as Data Source for Oracle and as Database for Access, whose Database
    // Password is kept in "database".
    const char* bind;
    char kind;
};

// The rows of modules() name these members, and such initializers must follow the order of
// declaration, so a member moved here has to be moved in every row as well.
struct DatabaseModule {
    const char* screenId;
    // The number stored with each connection that tells which module's list it belongs to.
    qint64 type;
    const char* image;
    // The column view of the saved connection every case uses (savedFields below).
    QStringList headers;
    // One width for each header, in the same order.
    QVariantList widths;
    // What the columns show for a connection named alpha with savedFields. All are texts, the port
    // included.
    QStringList values;
    // A new connection's fields after the add button; empty for Access, which adds from a file.
    QVariantMap addDefaults;
    // A connection with every text empty and no port, saved.
    QString emptyAlert;
    // The wording is not the same everywhere: DB2 and Access say "Duplicate Entry.", the others
    // "Duplicate Server.".
    QString duplicateText;
    // The form.
    QString formTitle;
    // The rows of the form's first section, which has no title.
    QList<FormRow> identity;
    // The rows of the second section, Login Info.
    QList<FormRow> login;
    QSizeF popup;
    // What the form's save writes for the fields its values leave out.
    QVariantMap formDefaults;
    // The log-on.
    QString logonType;
    // True for Access alone: its log-on drops the current connection token before the reply is in,
    // so a refusal leaves none.
    bool clearsToken;
};

// The port is unlike any module's default, so a column showing 1234 shows the saved value. There
// is no password here, so a case that must pass the checks adds one itself.
const QVariantMap savedFields{
    {"server", "host1"}, {"port", 1234}, {"user", "sa"}, {"database", "sales"}, {"winauth", false}};

// All failed checks share one alert, a line for each, so alert({"Name is invalid.", "User is
// invalid."}) is the two texts with a line break between them.
QString alert(const QStringList& texts) {
    return texts.join(QStringLiteral("\r\n"));
}

// The table is built on the first call and then shared by reference. The order of the texts in
// emptyAlert is part of the expectation: the port comes last wherever it is checked, and Access
// has no check of the password.
const QList<DatabaseModule>& modules() {
    static const QList<DatabaseModule> table{
        {.screenId = "SCREEN_MYSQL_SERVER",
         .type = 1,
         .image = "mysql",
         .headers = {"Name", "Server", "Port", "User"},
         .widths = {100, 100, 40, 100},
         .values = {"alpha", "host1", "1234", "sa"},
         .addDefaults = {{"port", 3306}, {"database", "latin1"}},
         .emptyAlert = alert({"Name is invalid.", "Server is invalid.", "User is invalid.",
                              "Password is invalid.", "Charset invalid.", "Port is invalid."}),
         .duplicateText = "Duplicate Server.",
         .formTitle = "MySql Server",
         .identity = {{"Name", "textValue:name", 'T'},
                      {"Server", "textValue:server", 'T'},
                      {"Port", "numberValue:port", 'N'},
                      {"Charset", "textValue:database", 'T'}},
         .login = {{"User", "textValue:user", 'T'}, {"Password", "textValue:password", 'S'}},
         .popup = {600, 480},
         .formDefaults = {{"port", 3306}, {"database", "latin1"}},
         .logonType = "Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql",
         .clearsToken = false},
        {.screenId = "SCREEN_SQLSERVER",
         .type = 2,
         .image = "sqlserver",
         .headers = {"Name", "Data Source", "User"},
         .widths = {100, 100, 100},
         .values = {"alpha", "host1", "sa"},
         .addDefaults = {},
         .emptyAlert = alert(
             {"Name is invalid.", "Data Source is invalid.", "User is invalid.", "Password is invalid."}),
         .duplicateText = "Duplicate Server.",
         .formTitle = "Sql Server",
         .identity = {{"Name", "textValue:name", 'T'}, {"Data Source", "textValue:server", 'T'}},
         .login = {{"Windows Authentication", "boolValue:winauth", 'B'},
                   {"User", "textValue:user", 'T'},
                   {"Password", "textValue:password", 'S'}},
         .popup = {600, 450},
         .formDefaults = {},
         .logonType = "Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql",
         .clearsToken = false},
        {.screenId = "SCREEN_ORACLE_SERVER",
         .type = 3,
         .image = "oracle",
         .headers = {"Name", "Data Source", "User"},
         .widths = {100, 100, 100},
         .values = {"alpha", "host1", "sa"},
         .addDefaults = {{"port", 0}},
         .emptyAlert = alert(
             {"Name is invalid.", "Data Source is invalid.", "User is invalid.", "Password is invalid."}),
         .duplicateText = "Duplicate Server.",
         .formTitle = "Oracle Server",
         .identity = {{"Name", "textValue:name", 'T'}, {"Data Source", "textValue:server", 'T'}},
         .login = {{"Windows Authentication", "boolValue:winauth", 'B'},
                   {"User", "textValue:user", 'T'},
                   {"Password", "textValue:password", 'S'}},
         .popup = {600, 450},
         .formDefaults = {{"port", 0}},
         .logonType = "Quorral.Bridge.Oracle.Connection, Quorral.Bridge.Oracle",
         .clearsToken = false},
        {.screenId = "SCREEN_POSTGRESQL_SERVER",
         .type = 4,
         .image = "postgresql",
         .headers = {"Name", "Server", "Port", "User"},
         .widths = {100, 100, 60, 100},
         .values = {"alpha", "host1", "1234", "sa"},
         .addDefaults = {{"port", 5432}},
         .emptyAlert = alert({"Name is invalid.", "Server is invalid.", "User is invalid.",
                              "Password is invalid.", "Port is invalid."}),
         .duplicateText = "Duplicate Server.",
         .formTitle = "PostgreSql Server",
         .identity = {{"Name", "textValue:name", 'T'},
                      {"Server", "textValue:server", 'T'},
                      {"Port", "numberValue:port", 'N'}},
         .login = {{"User", "textValue:user", 'T'}, {"Password", "textValue:password", 'S'}},
         .popup = {600, 450},
         .formDefaults = {{"port", 5432}},
         .logonType = "Quorral.Bridge.PostgreSql.Connection, Quorral.Bridge.PostgreSql",
         .clearsToken = false},
        {.screenId = "SCREEN_DB2_SERVER",
         .type = 5,
         .image = "db2",
         .headers = {"Name", "Server", "Port", "Database", "User"},
         .widths = {100, 100, 60, 100, 100},
         .values = {"alpha", "host1", "1234", "sales", "sa"},
         .addDefaults = {{"port", 50000}},
         .emptyAlert = alert({"Name is invalid.", "Server is invalid.", "User is invalid.",
                              "Password is invalid.", "Database is invalid.", "Port is invalid."}),
         .duplicateText = "Duplicate Entry.",
         .formTitle = "DB2 Server",
         .identity = {{"Name", "textValue:name", 'T'},
                      {"Server", "textValue:server", 'T'},
                      {"Port", "numberValue:port", 'N'},
                      {"Database", "textValue:database", 'T'}},
         .login = {{"User", "textValue:user", 'T'}, {"Password", "textValue:password", 'S'}},
         .popup = {600, 500},
         .formDefaults = {{"port", 50000}},
         .logonType = "Quorral.Bridge.DB2.Connection, Quorral.Bridge.DB2",
         .clearsToken = false},
        {.screenId = "SCREEN_ACCESS_SERVER",
         .type = 9,
         .image = "access",
         .headers = {"Name", "Database", "User"},
         .widths = {100, 100, 100},
         .values = {"alpha", "host1", "sa"},
         .addDefaults = {},
         .emptyAlert = alert({"Name is invalid.", "Database is invalid.", "User is invalid."}),
         .duplicateText = "Duplicate Entry.",
         .formTitle = "Access Database",
         .identity = {{"Name", "textValue:name", 'T'}, {"Database", "textValue:server", 'T'}},
         .login = {{"User", "textValue:user", 'T'},
                   {"Password", "textValue:password", 'S'},
                   {"Database Password", "textValue:database", 'S'}},
         .popup = {600, 430},
         .formDefaults = {},
         .logonType = "Quorral.Bridge.Access.Connection, Quorral.Bridge.Access",
         .clearsToken = true},
    };
    return table;
}

// Opens a module's list or form from nothing but its screen definition, so a wrong class name in
// the definition fails here too. The opened objects are members, and the next module's case
// replaces them.
class DatabaseConnectionsTest : public DatabaseFixture {
protected:
    // The module's list as its screen names it, on a grid double showing that screen.
    SavedConnectionList* openList(const DatabaseModule& module) {
        // A new grid for each call, so the details and segues it records start empty for every
        // module.
        grid = std::make_unique<GridDouble>();
        grid->screenDefinition = ScreenFactory::GetScreen(QString::fromLatin1(module.screenId), nullptr);
        // The cast gives null if the named class can't be created or is not a saved connection
        // list. The callers assert on the result before they use it.
        list.reset(qobject_cast<SavedConnectionList*>(
            ClassRegistry::create(grid->screenDefinition->dataController)));
        if (list)
            grid->attach(list.get());
        return list.get();
    }

    // The module's form as its screen names it, called from a screen that holds the module's list.
    SavedConnectionForm* openForm(const DatabaseModule& module) {
        const ScreenDataPtr definition =
            ScreenFactory::GetScreen(QString::fromLatin1(module.screenId), nullptr);
        screen = std::make_unique<BaseViewController>();
        // The screen owns the list in this setup, unlike openList, where the fixture does. Tests
        // of the form therefore reach the list through screen->dataController.
        screen->dataController.reset(
            qobject_cast<BaseDataController*>(ClassRegistry::create(definition->dataController)));
        if (!screen->dataController)
            return nullptr;
        screen->dataController->setViewController(screen.get());
        // The same definition that names the list's class also names the form's, so the two always
        // come from one module.
        form.reset(
            qobject_cast<SavedConnectionForm*>(ClassRegistry::create(definition->detailViewController)));
        // The link from the form back to the screen, and through it to the list that was opened
        // for the same module.
        if (form)
            form->callingViewController = screen.get();
        return form.get();
    }

    // An empty store of its own for one module's case.
    void freshStore() {
        // The new folder exists before the old one is removed, because the right side is evaluated
        // before the assignment. The store is then pointed at the new path.
        caseFolder = std::make_unique<QTemporaryDir>();
        // ASSERT_TRUE returns from the function without a value, so this helper has to be void.
        ASSERT_TRUE(caseFolder->isValid());
        StoreStack::shared().resetForTesting(caseFolder->path());
    }

    // The shown row of that name.
    ServerPtr rowNamed(const QString& name) const {
        // The comparison is exact, including case, and the first match wins. A row that holds no
        // connection is skipped.
        for (qint64 i = 0; i < list->count(); ++i)
            if (const ServerPtr row = list->getRowData(i).value<ServerPtr>(); row && row->name() == name)
                return row;
        return nullptr;
    }

    // The record gets no password, since savedFields has none. That is enough to be listed and to
    // log on here, but not to pass the save checks of most modules.
    static ServerPtr saved(const DatabaseModule& module, const QString& name) {
        return saveConnection(module.type, name, savedFields);
    }

    // A connection of the module whose fields all pass the checks.
    static ServerPtr valid(const QString& name) {
        // The record is only added, not saved; saving it is left to the test.
        ServerPtr record = Server::Add();
        record->setName(name);
        // The fields are set by property name, so the keys of savedFields must be spelled like the
        // properties of Server.
        for (auto field = savedFields.cbegin(); field != savedFields.cend(); ++field)
            record->setProperty(field.key().toLatin1().constData(), field.value());
        // Sealed first, as the record holds an envelope and not the typed text.
        record->setPassword(CryptoHelper::encrypt(QStringLiteral("pw")));
        return record;
    }

    // Members are destroyed in reverse order: the form goes before the screen it points to, and
    // the list before the grid it is attached to.
    std::unique_ptr<QTemporaryDir> caseFolder;
    std::unique_ptr<GridDouble> grid;
    std::unique_ptr<SavedConnectionList> list;
    std::unique_ptr<BaseViewController> screen;
    std::unique_ptr<SavedConnectionForm> form;
};

// The store holds one connection of the module and one of another type, so a list that didn't
// filter by type would count two.
TEST_F(DatabaseConnectionsTest, eachListShowsOnlyItsOwnConnectionsAsTilesAndColumns) {
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        freshStore();
        saved(module, QStringLiteral("alpha"));
        // Type 1 stands for the other module, except when MySQL itself is under test; then type 2
        // is used.
        saveConnection(module.type == 1 ? 2 : 1, QStringLiteral("other module"));
        ASSERT_NE(openList(module), nullptr) << grid->screenDefinition->dataController.toStdString();

        list->loadData(nullptr);

        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->getGMGridData(0)->Menu, QStringLiteral("alpha"));
        EXPECT_EQ(list->getGMGridData(0)->Image, QString::fromLatin1(module.image));
        EXPECT_EQ(list->columnHeaders(), module.headers);
        EXPECT_EQ(list->columnWidths(), module.widths);
        // The list returns its cells as variants, so the expected texts are wrapped the same way.
        // The port is compared as the text "1234".
        QVariantList values;
        for (const QString& value : module.values)
            values.append(value);
        EXPECT_EQ(list->columnValues(0), values);
    }
}

TEST_F(DatabaseConnectionsTest, anAddOpensANewConnectionWithTheModulesDefaultsInTheForm) {
    for (const DatabaseModule& module : modules()) {
        if (QLatin1String(module.screenId) == QLatin1String("SCREEN_ACCESS_SERVER"))
            continue; // adds from a chosen file: its own test
        SCOPED_TRACE(module.screenId);
        ASSERT_NE(openList(module), nullptr);

        list->addRow();

        // The add must ask for exactly one detail screen, and the row passed along with it is the
        // new record.
        ASSERT_EQ(grid->details.size(), 1);
        EXPECT_TRUE(grid->details[0].type.isEmpty()) << "the screen's own form";
        const ServerPtr record = grid->details[0].row.value<ServerPtr>();
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->name().isEmpty());
        // A module without defaults, such as SQL Server, passes through this loop without a check.
        for (auto field = module.addDefaults.cbegin(); field != module.addDefaults.cend(); ++field)
            EXPECT_EQ(record->primitiveValue(field.key()), field.value()) << field.key().toStdString();
        // Discards the record that was added but not saved, so that it can't turn up in the next
        // module's case.
        StoreStack::shared().rollbackContext();
    }
}

TEST_F(DatabaseConnectionsTest, aConnectionFailingEveryCheckGetsOneAlertWithTheModulesChecksInOrder) {
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        // The fixture gathers alerts across the whole test, so each module has to start from none
        // for the count below to hold.
        alerts.clear();
        ASSERT_NE(openList(module), nullptr);
        list->loadData(nullptr);
        ServerPtr record = Server::Add();
        // Gives the text fields empty strings but no port, so the checks meet empty values and a
        // missing number in one record.
        Util::initObjectWithEmptyString(record.get());
        // The list tells an add from an edit by this value: the tests set 1 for a new connection
        // and 2 for an existing one.
        list->lastClickedButton = 1;

        EXPECT_FALSE(list->saveRow(QVariant::fromValue(record)));

        // The failures are gathered into a single alert; one alert per failed check would give six
        // for MySQL.
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message, module.emptyAlert);
        // The type is set on the record even though the save was refused.
        EXPECT_EQ(record->type(), module.type);
        // The refused record is still pending in the store's context and has to go before the next
        // module's case.
        StoreStack::shared().rollbackContext();
    }
}

// Every case runs for every module, which makes thirty runs. Each one builds a store with alpha
// and beta in the module's list and gamma in another's.
TEST_F(DatabaseConnectionsTest, aNameTakenInTheSameListIsRefusedWithTheModulesDuplicateText) {
    struct Case {
        const char* what;
        const char* name;
        bool editingAlpha; // else a new connection
        bool refused;
    };
    // Names are compared with case, so ALPHA may stand beside alpha, and only within the module's
    // own list. An edit must not collide with the record being edited, which the third case
    // proves.
    const Case cases[] = {
        {"a new one with a saved name", "alpha", false, true},
        {"a new one differing only in case", "ALPHA", false, false},
        {"an edit keeping its own name", "alpha", true, false},
        {"an edit renaming to another saved name", "beta", true, true},
        {"a name saved in another module's list", "gamma", false, false},
    };
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Needed for each case and not just for each module, because an accepted save would
            // leave a record behind that changes the next case.
            freshStore();
            alerts.clear();
            saved(module, QStringLiteral("alpha"));
            saved(module, QStringLiteral("beta"));
            saveConnection(module.type == 1 ? 2 : 1, QStringLiteral("gamma"));
            ASSERT_NE(openList(module), nullptr);
            list->loadData(nullptr);
            ServerPtr record;
            // An edit works on the row the list itself shows, so that the save sees the stored
            // record and not a copy with the same name.
            if (c.editingAlpha) {
                list->lastClickedButton = 2;
                record = rowNamed(QStringLiteral("alpha"));
                ASSERT_NE(record, nullptr);
                // alpha was saved without a password. With one set, the name is the only thing
                // left that the save could refuse.
                record->setPassword(CryptoHelper::encrypt(QStringLiteral("pw")));
            } else {
                list->lastClickedButton = 1;
                // The name is left empty here because the line after this block sets it for both
                // branches.
                record = valid(QString());
            }
            record->setName(QString::fromLatin1(c.name));

            EXPECT_EQ(list->saveRow(QVariant::fromValue(record)), !c.refused);

            // An accepted save must be silent, so the expected list is empty then. Comparing whole
            // lists also prints the text of an alert that should not have come.
            const QStringList expected = c.refused ? QStringList{module.duplicateText} : QStringList{};
            QStringList shown;
            for (const auto& a : alerts.shown())
                shown.append(a.message);
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(DatabaseConnectionsTest, eachFormHasItsRowsTitleAndSize) {
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        const ScreenDataPtr definition =
            ScreenFactory::GetScreen(QString::fromLatin1(module.screenId), nullptr);
        // The registry knows a form by the class name in the screen's definition; an unregistered
        // name gives no value and ends the test here.
        const std::optional<DetailFormRegistry::FormClass> formClass =
            DetailFormRegistry::formClass(definition->detailViewController);
        ASSERT_TRUE(formClass.has_value()) << definition->detailViewController.toStdString();
        const FmRootElementPtr root = formClass->createForm().value<FmRootElementPtr>();
        ASSERT_NE(root, nullptr);

        EXPECT_EQ(root->title(), module.formTitle);
        EXPECT_EQ(root->controllerName(), definition->detailViewController);
        EXPECT_TRUE(root->grouped());
        // Identity, login and the save button, in that order. The size is asserted because the
        // lines below index all three.
        ASSERT_EQ(root->sections().size(), 3);
        EXPECT_TRUE(root->sections()[0]->title().isEmpty());
        EXPECT_EQ(root->sections()[1]->title(), QStringLiteral("Login Info"));
        const QList<QList<FormRow>> expected{module.identity, module.login};
        for (qsizetype s = 0; s < expected.size(); ++s) {
            const auto& elements = root->sections()[s]->elements();
            // Asserted, so that a form with an extra or missing row stops here and the inner loop
            // doesn't read past the expected rows.
            ASSERT_EQ(elements.size(), expected[s].size());
            for (qsizetype r = 0; r < elements.size(); ++r) {
                const FormRow& row = expected[s][r];
                SCOPED_TRACE(row.title);
                EXPECT_EQ(elements[r]->caption(), QString::fromLatin1(row.title));
                EXPECT_EQ(elements[r]->bind(), QString::fromLatin1(row.bind));
                // The row is tried as each element class and the switch checks the one its kind
                // calls for; a cast to a class it doesn't have gives null.
                const auto entry = std::dynamic_pointer_cast<FmEntryElement>(elements[r]);
                const auto number = std::dynamic_pointer_cast<FmDecimalElement>(elements[r]);
                const auto flag = std::dynamic_pointer_cast<FmBooleanElement>(elements[r]);
                switch (row.kind) {
                case 'N':
                    EXPECT_NE(number, nullptr);
                    break;
                case 'B':
                    ASSERT_NE(flag, nullptr);
                    EXPECT_FALSE(flag->boolValue()) << "starts off";
                    break;
                default:
                    // Texts and secrets are the same element class and differ only in whether the
                    // entry hides what is typed: true for 'S', false for 'T'.
                    ASSERT_NE(entry, nullptr);
                    EXPECT_EQ(entry->secureTextEntry, row.kind == 'S');
                }
            }
        }
        ASSERT_EQ(root->sections()[2]->elements().size(), 1);
        const auto save = std::dynamic_pointer_cast<FmButtonElement>(root->sections()[2]->elements()[0]);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->caption(), QStringLiteral("Save"));
        // The button names its action as text, so this string has to match what the form answers
        // to.
        EXPECT_EQ(save->controllerAction(), QStringLiteral("onSave:"));

        // The rows come from the form's description, but the size is asked of the form itself, so
        // one has to be opened.
        ASSERT_NE(openForm(module), nullptr);
        EXPECT_EQ(form->popupContentSize(), module.popup);
    }
}

// A new connection saved from the form with the rows left unset that have defaults: the defaults are
// stored, the typed password only sealed, and a second save with the row untouched keeps that envelope.
TEST_F(DatabaseConnectionsTest, aFormSaveFillsTheModulesDefaultsAndSealsThePasswordOnce) {
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        ASSERT_NE(openForm(module), nullptr);
        // The cast is not checked at run time. It relies on the definition naming a
        // SavedConnectionList, which openList verifies for the same definitions.
        auto* connections = static_cast<SavedConnectionList*>(screen->dataController.get());
        connections->loadData(nullptr);
        connections->lastClickedButton = 1;
        ServerPtr record = Server::Add();
        Util::initObjectWithEmptyString(record.get());
        // The form writes the values into this record, so the checks after the save read the
        // fields straight from it.
        form->setCurrentRow(QVariant::fromValue(record));
        // Port and charset are left out on purpose: for MySQL the save must then fill in 3306 and
        // latin1.
        QVariantMap values{{"name", "new"}, {"server", "host9"}, {"user", "u"}, {"password", "typed"}};
        // The charset of MySQL has a default; DB2's database has none and is checked.
        if (module.type == 5)
            values.insert(QStringLiteral("database"), QStringLiteral("SAMPLE"));

        // The alert's text is read only when the check fails, and the count guards against a
        // failure that showed no alert.
        EXPECT_TRUE(form->Save(values)) << (alerts.count() ? alerts.shown()[0].message.toStdString() : "");

        for (auto field = module.formDefaults.cbegin(); field != module.formDefaults.cend(); ++field)
            EXPECT_EQ(record->primitiveValue(field.key()), field.value()) << field.key().toStdString();
        EXPECT_EQ(record->type(), module.type);
        const QString envelope = record->password();
        EXPECT_NE(envelope, QStringLiteral("typed"));
        // If the envelope can't be opened, value_or gives an empty text, and the comparison fails
        // instead of the test reading a missing value.
        EXPECT_EQ(CryptoHelper::decrypt(envelope).value_or(QString()), QStringLiteral("typed"));

        // Edited again, as the list shows it after the reload.
        connections->loadData(nullptr);
        // From here on the save is an edit, so the record's own name "new" must not count as
        // taken.
        connections->lastClickedButton = 2;
        ServerPtr edited;
        for (const QVariant& row : connections->rows)
            if (row.value<ServerPtr>()->name() == QStringLiteral("new"))
                edited = row.value<ServerPtr>();
        ASSERT_NE(edited, nullptr);
        form->setCurrentRow(QVariant::fromValue(edited));
        // An untouched password row hands back the envelope it was given. Sealing that again would
        // store an envelope around an envelope, and opening it once would no longer give "typed".
        values.insert(QStringLiteral("password"), envelope);
        EXPECT_TRUE(form->Save(values));
        EXPECT_EQ(edited->password(), envelope) << "an untouched row keeps the envelope byte for byte";
        EXPECT_TRUE(alerts.shown().isEmpty());
    }
}

// The log-on keeps the reply's token and moves on to the module; a refused one stays, with the token as
// it was, or cleared for the module that clears it first.
TEST_F(DatabaseConnectionsTest, aLogOnKeepsTheConnectionTokenAndMovesOnOrStaysWhenRefused) {
    // Two log-ons for each module, first refused and then accepted, on the same list and the same
    // row.
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        freshStore();
        saved(module, QStringLiteral("alpha"));
        ASSERT_NE(openList(module), nullptr);
        list->loadData(nullptr);

        // A known token has to be in place beforehand; without it, a token that was kept and one
        // that was cleared would look alike after the refusal.
        BridgeCaller::setAppToken(kConnection);
        alerts.clear();
        bridge.addReply(module.logonType, QStringLiteral("GetToken"),
                        single(false, {}, QStringLiteral("Login failed")));
        list->tapOnDisclosure(0);
        // The reply arrives through the event loop, so the test waits for the alert, the visible
        // end of a refused log-on, before it checks the rest.
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Login failed"));
        EXPECT_TRUE(grid->segues.isEmpty());
        EXPECT_EQ(BridgeCaller::AppToken(), module.clearsToken ? QString() : kConnection);

        // Set again because the refused log-on of Access has cleared it. The accepted reply must
        // replace this value, whichever module is tested.
        BridgeCaller::setAppToken(kConnection);
        bridge.addReply(module.logonType, QStringLiteral("GetToken"), single(true, {"DB-TOKEN"}));
        list->tapOnDisclosure(0);
        // The move to the next screen marks the end of an accepted log-on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->segues.size() == 1; }, kWait));
        EXPECT_EQ(grid->segues[0].first, QStringLiteral("Menus1"));
        EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("DB-TOKEN"));
        // The connection token and the bridge session token are separate. The log-on replaces the
        // first, must leave the second alone, and sends the second as the last argument of
        // GetToken.
        EXPECT_EQ(BridgeCaller::Token(), kSession);
        EXPECT_EQ(lastParametersOf(QStringLiteral("GetToken")).last().toString(), kSession);
    }
}

// Unlike the duplicate check, which tells alpha from ALPHA, the search folds case and accents.
TEST_F(DatabaseConnectionsTest, aSearchMatchesAnyPartOfTheNameIgnoringCaseAndAccents) {
    for (const DatabaseModule& module : modules()) {
        SCOPED_TRACE(module.screenId);
        freshStore();
        saved(module, QStringLiteral("Café Reports"));
        saved(module, QStringLiteral("backup"));
        ASSERT_NE(openList(module), nullptr);
        list->loadData(nullptr);

        // "CAFE" differs from the start of "Café Reports" in both case and accent, and covers only
        // part of the name, so a single search tests all three. "backup" is there to be filtered
        // out.
        list->searchData(QStringLiteral("CAFE"));

        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->getRowData(0).value<ServerPtr>()->name(), QStringLiteral("Café Reports"));
    }
}

} // namespace

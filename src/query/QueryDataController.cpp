/*
 * Turns the studio's toolbar presses and SQL runs into calls on the mail composer, the file
 * browser and the bridge. The module row found at construction decides the script type and the
 * number of parameters. executeQuery builds them through runParameters and sends them with the
 * studio as delegate, so the reply does not come back through this class. The toolbar handlers run
 * inside QueryGuard and look the studio up afresh on each press.
 */
#include "query/QueryDataController.h"

#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/TableDataController.h"
#include "query/QueryGuard.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"

#include <QDebug>
#include <QFileInfo>

namespace {

// The text of the tab the studio shows; empty when there is none.
QString shownQueryText(const QueryStudioViewController* studio) {
    const QueryStudioContentViewController* content = studio ? studio->contentController() : nullptr;
    return content ? content->queryText() : QString();
}

} // namespace

// module_ stays null here, so executeQuery refuses any run and runParameters yields just the text
// and the flag.
QueryDataController::QueryDataController(QObject* parent) : BaseDataController(parent) {}

// The row belongs to the static module table, so the pointer stays valid and is not freed here. A
// class name the table lacks leaves it null, as in the plain constructor.
QueryDataController::QueryDataController(const char* className, QObject* parent)
    : BaseDataController(parent), module_(QueryModuleTable::forClass(QString::fromLatin1(className))) {}

QueryStudioViewController* QueryDataController::queryViewController() const {
    // The QPointer empties itself when the studio set here is destroyed, and the lookup then falls
    // back to the controller's own screen. That cast gives null for any other kind of screen, so
    // callers must check.
    if (queryViewController_)
        return queryViewController_.data();
    return qobject_cast<QueryStudioViewController*>(viewController());
}

void QueryDataController::setQueryViewController(QueryStudioViewController* studio) {
    queryViewController_ = studio;
}

// The order is fixed because the parameters are positional. For MySQL with "shop" selected,
// "SELECT 1" gives {"SELECT 1", "N", "shop"}; for Access it gives {"SELECT 1", "N"}.
QVariantList QueryDataController::runParameters(const Query& query) const {
    QVariantList parameters{query.query, query.nonquery};
    if (module_ && module_->hasDatabaseParameter()) {
        const QueryStudioViewController* studio = queryViewController();
        const QVariant chosen = getColumnValueInScreen(QString::fromLatin1(module_->ancestorScreen),
                                                       QString::fromLatin1(module_->column),
                                                       studio ? studio->parentLink() : nullptr);
        // An invalid or null value becomes "" instead of being left out, so a module with a
        // database parameter sends three values in each case.
        parameters.append(chosen.isValid() && !chosen.isNull() ? chosen : QVariant(QStringLiteral("")));
    }
    return parameters;
}

// False covers three cases: a run that is not asynchronous, a controller without a module, and a
// run already under way. True means the call was handed to the bridge, not that the statement has
// succeeded.
bool QueryDataController::executeQuery(const Query& query) {
    if (!query.isAsync)
        return false;
    if (!module_) {
        qWarning().noquote() << metaObject()->className() << "belongs to no database module; nothing is sent";
        return false;
    }
    QueryStudioViewController* studio = queryViewController();
    // Built once and used for both the running check and the call, so the two compare and send the
    // same values.
    QVariantList parameters = runParameters(query);
    // Pressed again while the same run is under way: it is not run twice.
    if (BridgeCaller::isRunning(studio, QString::fromLatin1(module_->type), QStringLiteral("Execute"),
                                parameters))
        return false;
    BridgeCaller::InvokeAppMatrix(QString::fromLatin1(module_->type), QStringLiteral("Execute"),
                                  {{QStringLiteral("PageSize"), -1}}, parameters, studio, nullptr, query.tag);
    // Nothing reads it; the studio keeps itself alive while its runs are pending.
    if (PellorinAppDelegate* delegate = PellorinAppDelegate::ApplicationDelegate())
        delegate->setAsyncQueryViewController(std::make_shared<QPointer<QObject>>(studio));
    return true;
}

void QueryDataController::homeTouched(QObject* button) {
    Q_UNUSED(button);
    QueryGuard::run("homeButton", [this] { TableDataController::gotoHome(queryViewController()); });
}

void QueryDataController::mailTouched(QObject* button) {
    Q_UNUSED(button);
    QueryGuard::run("mailButton", [this] {
        QueryStudioViewController* studio = queryViewController();
        const QString text = shownQueryText(studio);
        if (text.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::NoQueryEmail(), false);
            return;
        }
        // No recipient: the person fills the To field in the composer.
        MailHelper::sendEmailTo(QString(), QStringLiteral("Script"), text, studio);
    });
}

void QueryDataController::saveTouched(QObject* button) {
    Q_UNUSED(button);
    QueryGuard::run("saveButton", [this] {
        QueryStudioViewController* studio = queryViewController();
        // A missing studio also gives an empty text, so past this check the studio is not null and
        // can be used directly.
        if (shownQueryText(studio).isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::NoQuerySave(), false);
            return;
        }
        const TabPagePtr shown = studio->fromTab();
        QString name = shown ? shown->title : QString();
        // "Query 1" becomes "Query 1.sql", while "report.txt" keeps its own ending. Without a tab
        // or title the proposal is just ".sql".
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".sql");
        studio->showLocalFileBrowser(true, name, QStringLiteral("sql"), QString(),
                                     LocalizedStrings::SaveQuery(), studio);
    });
}

void QueryDataController::openTouched(QObject* button) {
    Q_UNUSED(button);
    QueryGuard::run("openButton", [this] {
        QueryStudioViewController* studio = queryViewController();
        if (!studio)
            return;
        studio->showLocalFileBrowser(false, QStringLiteral("*.sql"), QStringLiteral("sql"), QString(),
                                     LocalizedStrings::OpenQuery(), studio);
    });
}

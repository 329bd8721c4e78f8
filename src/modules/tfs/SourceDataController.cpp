/*
 * Downloads one file into the viewer and runs check-out, check-in and undo on it through bridge
 * calls. loadData stores the opening link first, because every later cell lookup goes through it.
 * Check-out, check-in and undo each pass a state test, then a confirmation whose tag comes back to
 * clickedButtonAtIndex, then a local method whose callback changes checkedOut and the editors'
 * read-only state together. A download that brings text sets `response` and `downloaded`, and
 * check-out is refused until that has happened.
 */
#include "modules/tfs/SourceDataController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/strings/StringFormat.h"
#include "forms/modules/ModuleAction.h"
#include "modules/tfs/SourceViewController.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSNames.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/text/ExactPlainText.h"

#include <QPlainTextEdit>
#include <QPointer>

using namespace TFSNames;

namespace {

// These ids serve twice: loadData compares the opener's id with them to pick a loader, and that
// loader then reads its cells from the same list.
const char* const LabelItems = "SCREEN_TFS_LABEL_ITEMS_ID";
const char* const ChangesetChanges = "SCREEN_TFS_CHANGESET_CHANGES_ID";
const char* const ShelvesetChanges = "SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID";

// A download parameter: the value as text, an empty text in the place of one that cannot be found.
QString asText(const QVariant& value) {
    // The fallback is empty but not null, whereas toString() on an invalid variant would give a
    // null QString.
    return value.isValid() && !value.isNull() ? value.toString() : QString(QLatin1String(""));
}

const QString kEmpty = QString(QLatin1String(""));

// The viewer's texts as they stand: a plain-text export would rewrite no-break spaces and line ends.
QString exactText(const QPlainTextEdit* editor) {
    const ExactPlainText* exact = ExactPlainText::of(editor);
    return exact ? exact->text() : QString();
}

// An editor without an ExactPlainText is left as it is here, and reads as a null string in
// exactText.
void putText(QPlainTextEdit* editor, const QString& text) {
    if (ExactPlainText* exact = ExactPlainText::of(editor))
        exact->setText(text);
}

} // namespace

SourceDataController::SourceDataController(QObject* parent) : BaseDataController(parent) {}

SourceViewController* SourceDataController::sourceViewController() const {
    return qobject_cast<SourceViewController*>(viewController());
}

QVariant SourceDataController::valueIn(const char* screenId, const char* column) const {
    return getColumnValueInScreen(QString::fromLatin1(screenId), QString::fromLatin1(column), link_);
}

// The viewer titles itself "Source" before it calls loadData, so the item's name set here replaces
// that.
void SourceDataController::setTitle(const QVariant& title) {
    if (SourceViewController* viewer = sourceViewController())
        viewer->setTitle(asText(title));
}

QString SourceDataController::sourceText() const {
    const SourceViewController* viewer = sourceViewController();
    return viewer ? exactText(viewer->source()) : QString();
}

// ---- downloads ----

void SourceDataController::loadData(const ParentPtr& parent) {
    // Stored before any loader runs, since valueIn passes link_ to each lookup.
    link_ = parent;
    // The link holds its screen weakly. With no parent, or a screen already gone, the id stays
    // empty, no list matches and nothing is downloaded.
    const ScreenDataPtr opener = parent ? parent->screen.lock() : nullptr;
    const QString id = opener ? opener->id : QString();
    if (id == QLatin1String(SourceControl)) {
        loadSource();
        return;
    }
    if (id == QLatin1String(LabelItems))
        loadLabelItemSource();
    else if (id == QLatin1String(ChangesetChanges))
        loadChangesetSource();
    else if (id == QLatin1String(ShelvesetChanges))
        loadShelvesetSource();
    else
        return;
    // Reached from the label, changeset and shelveset lists alone. Source control has returned
    // above and keeps the comment box, whose text a check-in sends.
    hideComments();
}

void SourceDataController::loadSource() {
    setTitle(valueIn(SourceControl, "Item"));
    // The six values go by position: collection id, item, changeset, a fourth that each loader
    // leaves empty, shelveset name and shelveset owner. Source control fills only the first two.
    loadSource({asText(valueIn(Collection, "Id")), asText(valueIn(SourceControl, "ServerItem")), kEmpty,
                kEmpty, kEmpty, kEmpty});
}

void SourceDataController::loadLabelItemSource() {
    setTitle(valueIn(LabelItems, "Item"));
    // The item goes by its "Id" here, not its server path, and the changeset fills the third
    // place. Collection 5, item 77 and changeset 412 give 5, 77, 412 and three empty texts.
    loadSource({asText(valueIn(Collection, "Id")), asText(valueIn(LabelItems, "Id")),
                asText(valueIn(LabelItems, "ChangeSet")), kEmpty, kEmpty, kEmpty});
}

void SourceDataController::loadChangesetSource() {
    setTitle(valueIn(ChangesetChanges, "Item"));
    loadSource({asText(valueIn(Collection, "Id")), asText(valueIn(ChangesetChanges, "Id")),
                asText(valueIn(ChangesetChanges, "Changeset")), kEmpty, kEmpty, kEmpty});
}

void SourceDataController::loadShelvesetSource() {
    setTitle(valueIn(ShelvesetChanges, "FileName"));
    // The path comes from the pending change, but the shelveset's name and owner come from the
    // shelveset list. They take places five and six, so the third and fourth must be sent empty to
    // keep them there.
    loadSource({asText(valueIn(Collection, "Id")), asText(valueIn(ShelvesetChanges, "ServerItem")), kEmpty,
                kEmpty, asText(valueIn("SCREEN_TFS_SHELVESET_ID", "Name")),
                asText(valueIn("SCREEN_TFS_SHELVESET_ID", "OwnerName"))});
}

void SourceDataController::loadSource(const QVariantList& parameters) {
    const QPointer<SourceDataController> self(this);
    ModuleAction::callForReply(QString::fromLatin1(ServerType), QStringLiteral("DownloadFile"), parameters,
                               viewController(), this, [self](const SingleResponse& reply) {
                                   // A download without its text has failed: nothing is kept or shown.
                                   if (reply.Rows.isEmpty() || reply.Rows.first().isNull()) {
                                       ModuleAction::reportMissingResult();
                                       return;
                                   }
                                   // The whole reply is kept because localUndo puts its first row
                                   // back into the editor.
                                   self->response = std::make_shared<SingleResponse>(reply);
                                   // A later download that fails does not clear this flag: the
                                   // earlier response and the text on screen stay as well.
                                   self->downloaded = true;
                                   if (SourceViewController* viewer = self->sourceViewController())
                                       putText(viewer->source(), reply.Rows.first().toString());
                               });
}

// ---- check-out, check-in, undo ----

void SourceDataController::checkoutTouched(QObject* button) {
    Q_UNUSED(button);
    if (checkedOut) {
        MessageHelper::ShowMessage(LocalizedStrings::CheckedOut(), false);
        return;
    }
    // A file this viewer has not read would be checked in empty.
    if (!downloaded) {
        MessageHelper::ShowMessage(
            LocalizedStrings::getLocalizedString(QStringLiteral("The file has not been downloaded.")), false);
        return;
    }
    ShowActionAlertView(CheckoutButton);
}

void SourceDataController::checkin(QObject* button) {
    Q_UNUSED(button);
    // Check-in and undo need a check-out made through this controller: checkedOut starts false and
    // is set in localCheckout's callback.
    if (checkedOut)
        ShowActionAlertView(CheckinButton);
    else
        MessageHelper::ShowMessage(LocalizedStrings::NotCheckedOut(), false);
}

void SourceDataController::undoTouched(QObject* button) {
    Q_UNUSED(button);
    if (checkedOut)
        ShowActionAlertView(UndoButton);
    else
        MessageHelper::ShowMessage(LocalizedStrings::NotCheckedOut(), false);
}

void SourceDataController::ShowActionAlertView(int tag) {
    QString word;
    if (tag == UndoButton)
        word = QStringLiteral("Undo");
    else if (tag == CheckinButton)
        word = QStringLiteral("Checkin");
    else if (tag == CheckoutButton)
        word = QStringLiteral("Checkout");
    // The tag goes with the question, and clickedButtonAtIndex reads it from the alert to choose
    // the local method. A new action therefore needs a branch in both places.
    ModuleAction::confirm(StringFormat::fill(QStringLiteral("%@?"), {word}), this, tag);
}

void SourceDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Button 1 is the confirmation; another index ends here with no call sent and checkedOut
    // unchanged.
    if (!alertView || buttonIndex != 1)
        return;
    if (alertView->tag() == UndoButton)
        localUndo();
    else if (alertView->tag() == CheckinButton)
        localCheckin();
    else if (alertView->tag() == CheckoutButton)
        localCheckout();
}

// Stricter than the download parameters, where asText lets a missing value through as an empty
// text: one missing value here gives no list at all, and the three local methods then return
// without a call.
std::optional<QVariantList> SourceDataController::itemParameters() const {
    return TFSBridgeDataController::complete(
        {valueIn(Collection, "Id"), DeviceHelper::deviceName(), valueIn(SourceControl, "ServerItem")});
}

void SourceDataController::localCheckout() {
    const std::optional<QVariantList> parameters = itemParameters();
    if (!parameters)
        return;
    const QPointer<SourceDataController> self(this);
    ModuleAction::call(QString::fromLatin1(ServerType), QStringLiteral("CheckOut"), *parameters,
                       viewController(), LocalizedStrings::CheckedOutSuccess(), this, [self] {
                           // Set in the callback, not at the tap, so the texts stay read-only
                           // while the request is under way.
                           self->checkedOut = true;
                           self->enableDisableEdit(true);
                       });
}

void SourceDataController::localCheckin() {
    std::optional<QVariantList> parameters = itemParameters();
    if (!parameters)
        return;
    const SourceViewController* viewer = sourceViewController();
    // CheckIn takes five values in this order: the three from itemParameters, the file's text,
    // then the comment. The text is read after the confirmation, so it is what the editor holds at
    // that moment.
    parameters->append(sourceText());
    parameters->append(viewer && viewer->comment() ? exactText(viewer->comment()) : kEmpty);
    const QPointer<SourceDataController> self(this);
    ModuleAction::call(QString::fromLatin1(ServerType), QStringLiteral("CheckIn"), *parameters,
                       viewController(), LocalizedStrings::CheckedInSuccess(), this, [self] {
                           self->checkedOut = false;
                           self->enableDisableEdit(false);
                       });
}

void SourceDataController::localUndo() {
    const std::optional<QVariantList> parameters = itemParameters();
    if (!parameters)
        return;
    const QPointer<SourceDataController> self(this);
    ModuleAction::call(QString::fromLatin1(ServerType), QStringLiteral("UndoPendingChanges"), *parameters,
                       viewController(), LocalizedStrings::UndoChangesCompleted(), this, [self] {
                           self->checkedOut = false;
                           // The overload without parameters rebuilds the source control request
                           // from link_, as the first load did. If this download fails, the
                           // earlier text put back below remains.
                           self->loadSource();
                           // The last downloaded text at once; the new download replaces it when it comes.
                           SourceViewController* viewer = self->sourceViewController();
                           if (viewer && self->response && !self->response->Rows.isEmpty())
                               putText(viewer->source(), self->response->Rows.first().toString());
                           self->enableDisableEdit(false);
                       });
}

// Source and comment are locked or unlocked together, as the viewer's enableEdit handles both.
void SourceDataController::enableDisableEdit(bool enable) {
    if (SourceViewController* viewer = sourceViewController())
        viewer->enableEdit(enable);
}

void SourceDataController::hideComments() {
    if (SourceViewController* viewer = sourceViewController())
        viewer->hideComments();
}

// ---- mail and home ----

void SourceDataController::mailTouched(QObject* button) {
    Q_UNUSED(button);
    // Takes the editor's present text, including edits not yet checked in. An empty text opens no
    // mail.
    const QString text = sourceText();
    if (text.isEmpty())
        return;
    // No recipient: the user picks one in the composer, as for a mailed grid.
    MailHelper::sendEmailTo(QString(), asText(valueIn(SourceControl, "ServerItem")), text, viewController());
}

void SourceDataController::homeTouched(QObject* button) {
    Q_UNUSED(button);
    const SourceViewController* viewer = sourceViewController();
    // Without a viewer or a navigation controller the tap does nothing.
    if (NavigationController* navigation = viewer ? viewer->navigationController() : nullptr)
        navigation->popToRootViewControllerAnimated(true);
}

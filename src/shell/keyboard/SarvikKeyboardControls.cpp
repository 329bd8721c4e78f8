/*
 * Drives a bar with Previous, Next, Done and, for queries, SQL over an ordered list of text
 * fields. setTextFields() stores the list and reloadTextFields() then attaches the bar and an
 * event filter to the text fields in it; after that, a field that gains the focus becomes the
 * active one, which decides the buttons' state and receives SQL keywords. Previous, Next and Done
 * act through this object's own delegate methods first and then tell the outside delegate. Listed
 * fields are held weakly, so a dead one drops out of textFields().
 */
#include "shell/keyboard/SarvikKeyboardControls.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/text/ExactPlainText.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/BButton.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/keyboard/SqlKeyboardFactory.h"
#include "shell/theme/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

SarvikKeyboardControls::SarvikKeyboardControls(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("keyboardControls"));
    setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Keyboard controls")));
    resize(320, 44);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    previousNextTintColor_ = QColor(Qt::black);
    previousTitle_ = LocalizedStrings::getLocalizedString(QStringLiteral("Previous"));
    nextTitle_ = LocalizedStrings::getLocalizedString(QStringLiteral("Next"));
    // Comes last because setupToolbar() needs the layout, the width and both titles set above.
    addDefault();
}

SarvikKeyboardControls::~SarvikKeyboardControls() {
    // Detaches the fields while the strip still exists, since clearTextFields() compares their
    // input views with it.
    clearTextFields();
    // The strip lives in the editor's window while it is shown; it is still ours.
    delete sqlKeyboardView_.data();
}

// A delegate that is a QObject is reported as null once it has died. Another kind cannot be
// watched, so its owner must replace it here before destroying it.
SarvikKeyboardControlsDelegate* SarvikKeyboardControls::delegate() const {
    if (delegateIsObject_ && delegateObject_.isNull())
        return nullptr;
    return delegate_;
}

void SarvikKeyboardControls::setDelegate(SarvikKeyboardControlsDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    // Remembered apart from the pointer, because a null pointer alone could mean either a dead
    // object or a delegate that was no QObject.
    delegateIsObject_ = !delegateObject_.isNull();
}

QList<QWidget*> SarvikKeyboardControls::textFields() const {
    QList<QWidget*> fields;
    for (const QPointer<QWidget>& field : textFields_) {
        if (field)
            fields.append(field.data());
    }
    return fields;
}

// Only the list changes here; reloadTextFields() does the attaching. clearTextFields() works from
// the list, so it has to run before a new list replaces fields that should be detached.
void SarvikKeyboardControls::setTextFields(const QList<QWidget*>& fields) {
    textFields_.clear();
    for (QWidget* field : fields)
        textFields_.append(field);
}

// Records the field and updates the buttons without moving the focus.
void SarvikKeyboardControls::setActiveTextField(QWidget* field) {
    activeTextField_ = field;
    enableDisableButtonsForActiveTextField(field);
}

// ---- appearance ----

void SarvikKeyboardControls::setBarStyle(int style) {
    barStyle_ = style;
    if (toolbar_)
        toolbar_->setProperty("barStyle", style);
}

void SarvikKeyboardControls::setPreviousNextTintColor(const QColor& color) {
    previousNextTintColor_ = color;
    if (segmentedPreviousNext_)
        segmentedPreviousNext_->setTintColor(color);
}

void SarvikKeyboardControls::setPreviousTitle(const QString& title) {
    // Kept as well as shown, because setupToolbar() builds a new bar's segments from the stored
    // titles.
    previousTitle_ = title;
    if (segmentedPreviousNext_)
        segmentedPreviousNext_->setTitleForSegment(title, 0);
}

void SarvikKeyboardControls::setNextTitle(const QString& title) {
    nextTitle_ = title;
    if (segmentedPreviousNext_)
        segmentedPreviousNext_->setTitleForSegment(title, 1);
}

void SarvikKeyboardControls::setDoneTitle(const QString& title) {
    doneTitle_ = title;
    if (buttonDone_) {
        buttonDone_->setText(title);
        buttonDone_->setAccessibleName(title);
        // A new title changes the button's preferred width, so the layout must ask for it again.
        buttonDone_->updateGeometry();
    }
}

void SarvikKeyboardControls::setDoneTintColor(const QColor& color) {
    doneTintColor_ = color;
    if (buttonDone_)
        buttonDone_->setTitleColor(color);
}

// ---- the bar ----

void SarvikKeyboardControls::addDefault() {
    setupToolbar(false, defaultBarTag);
}

void SarvikKeyboardControls::addQuery() {
    setupToolbar(true, queryBarTag);
}

void SarvikKeyboardControls::setupToolbar(bool withSql, int tag) {
    // The tag tells which kind of bar is up; asking for the same kind again keeps the present one.
    if (toolbar_ && viewTag(toolbar_) == tag)
        return;
    if (toolbar_) {
        // The old bar may be the sender of the click that asked for the new one.
        layout()->removeWidget(toolbar_);
        toolbar_->hide();
        // Deferred deletion lets a click handler of the old bar return before its sender goes.
        // Hiding it first keeps it off the screen until then.
        toolbar_->deleteLater();
        toolbar_.clear();
    }
    const auto theme = Theme::current();
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("keyboardToolbar"));
    bar->resize(width(), 44);
    bar->setAutoFillBackground(true);
    theme->applyStyleForToolbar(bar);
    setViewTag(bar, tag);

    // Previous is segment 0 and Next segment 1; the title setters, the enabling code and the tap
    // handler rely on this order.
    QrSegmentedButton* previousNext =
        theme->createSegmentedControlWithItems({previousTitle_, nextTitle_}, this, [this](int segment) {
            segmentedControlPreviousNextChangedValue(segment);
        });
    previousNext->setAccessibleName(
        LocalizedStrings::getLocalizedString(QStringLiteral("Previous and next")));
    BButton* done = theme->createBarButtonItemWithTitle(
        LocalizedStrings::getLocalizedString(QStringLiteral("Done")), this, [this] { buttonDonePressed(); });
    done->setAccessibleName(done->text());
    // Done ends editing in the active field, so pressing it must not first pull the focus away
    // from there.
    done->setFocusPolicy(Qt::NoFocus);

    auto* items = new QHBoxLayout(bar);
    items->setContentsMargins(6, 0, 6, 0);
    items->addWidget(previousNext, 0, Qt::AlignVCenter);
    // The stretch parts Previous and Next from the buttons at the other end.
    items->addStretch(1);
    BButton* sql = nullptr;
    if (withSql) {
        sql =
            theme->createBarButtonItemWithTitle(QStringLiteral("SQL"), this, [this] { buttonSQLPressed(); });
        sql->setAccessibleName(sql->text());
        sql->setFocusPolicy(Qt::NoFocus);
        items->addWidget(sql, 0, Qt::AlignVCenter);
    }
    items->addWidget(done, 0, Qt::AlignVCenter);
    layout()->addWidget(bar);
    // A bar rebuilt while the accessory is shown must show at once, not on the next event loop pass.
    bar->show();

    toolbar_ = bar;
    segmentedPreviousNext_ = previousNext;
    buttonDone_ = done;
    buttonSQL_ = sql;
    // The new segments know nothing of the active field, so their state is worked out again; with
    // no field yet, as in the constructor, both are off.
    enableDisableButtonsForActiveTextField(activeTextField());
}

void SarvikKeyboardControls::hidePrevNextButtons(bool hidden) {
    if (segmentedPreviousNext_)
        segmentedPreviousNext_->setHidden(hidden);
}

// ---- fields ----

bool SarvikKeyboardControls::isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr;
}

bool SarvikKeyboardControls::isTextView(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

namespace {

// A text view that types Tab (code) tells screen readers how to leave it: Escape, the keyboard's Done.
bool typesTabCharacters(const QWidget* field) {
    // A read-only view types nothing, so it needs no hint about leaving it.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return !rich->tabChangesFocus() && !rich->isReadOnly();
    return false;
}

QString textWayOutDescription() {
    return LocalizedStrings::getLocalizedString(
        QStringLiteral("Tab types a tab here; Escape leaves the text for the next control."));
}

// Tab as it would go if the view did not type it, through whatever orders the window's Tab stops.
void tabOnFrom(QWidget* view) {
    // Lets the view handle a Tab press as a focus change by switching its tabChangesFocus on for
    // that one event. The event also passes this object's event filter, which lets it through
    // because it acts on Escape alone among keys.
    auto* plain = qobject_cast<QPlainTextEdit*>(view);
    auto* rich = qobject_cast<QTextEdit*>(view);
    const bool typesTab = plain ? !plain->tabChangesFocus() : rich && !rich->tabChangesFocus();
    if (plain)
        plain->setTabChangesFocus(true);
    else if (rich)
        rich->setTabChangesFocus(true);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Handlers of the focus change may delete the view, and the setting can be put back only on a
    // live one.
    const QPointer<QWidget> alive(view);
    QCoreApplication::sendEvent(view, &tab);
    if (!alive)
        return;
    // A view that already passed Tab on keeps doing so; only a changed setting is turned back.
    if (plain && typesTab)
        plain->setTabChangesFocus(false);
    else if (rich && typesTab)
        rich->setTabChangesFocus(false);
}

} // namespace

// Can run again for the same fields, for instance after the list has changed. Entries that are
// neither line edits nor text views stay in the list, where Previous and Next still count them,
// but get no accessory or filter.
void SarvikKeyboardControls::reloadTextFields() {
    for (QWidget* field : textFields()) {
        if (!isTextField(field) && !isTextView(field))
            continue;
        // A description set by others is kept.
        if (typesTabCharacters(field) && field->accessibleDescription().isEmpty())
            field->setAccessibleDescription(textWayOutDescription());
        InputDock::setInputAccessoryView(field, this);
        // Widgets have no editing delegate: the accessory notices the focus itself.
        field->installEventFilter(this);
        // Dropping the earlier connection first keeps repeated calls from stacking up handlers for
        // one field.
        disconnect(field, &QObject::destroyed, this, nullptr);
        connect(field, &QObject::destroyed, this, [this](QObject* gone) {
            textFields_.removeIf([gone](const QPointer<QWidget>& each) { return each.data() == gone; });
            if (activeTextField_.data() == gone)
                activeTextField_.clear();
            // The loss of a field can change which one is first or last, so the buttons are worked
            // out again.
            enableDisableButtonsForActiveTextField(activeTextField());
        });
        // A field focused before the filter was installed sends no new FocusIn, so it is made
        // active here.
        if (field->hasFocus()) {
            setActiveTextField(field);
            InputDock::reloadInputViews(field);
        }
    }
}

// Undoes reloadTextFields() field by field. An accessory, strip or description is removed only
// where it is this object's own, so what others have put on the field stays.
void SarvikKeyboardControls::clearTextFields() {
    for (QWidget* field : textFields()) {
        if (field->accessibleDescription() == textWayOutDescription())
            field->setAccessibleDescription(QString());
        if (InputDock::inputAccessoryView(field) == this)
            InputDock::setInputAccessoryView(field, nullptr);
        if (sqlKeyboardView_ && InputDock::inputView(field) == sqlKeyboardView_)
            InputDock::setInputView(field, nullptr);
        field->removeEventFilter(this);
        disconnect(field, &QObject::destroyed, this, nullptr);
        InputDock::reloadInputViews(field);
    }
    textFields_.clear();
}

bool SarvikKeyboardControls::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and still reaches the field below.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        setActiveTextField(static_cast<QWidget*>(watched));
    // A text view types Tab, and Done takes no focus: Escape is the keyboard's Done there, the way out.
    if (event->type() == QEvent::KeyPress && watched == activeTextField_.data() &&
        isTextView(activeTextField_.data())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape with a modifier goes on to the view as an ordinary key.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            leaveTextView(activeTextField_.data());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- focus movement ----

void SarvikKeyboardControls::enableDisableButtonsForActiveTextField(QWidget* field) {
    if (!segmentedPreviousNext_)
        return;
    const QList<QWidget*> fields = textFields();
    // With three fields, index 0 enables only Next, 1 enables both and 2 only Previous. An
    // unlisted field has index -1.
    const qsizetype index = field ? fields.indexOf(field) : -1;
    // A field outside the list keeps Previous (which then does nothing); no field at all leaves both off.
    segmentedPreviousNext_->setEnabledForSegment(field && index != 0, 0);
    segmentedPreviousNext_->setEnabledForSegment(index >= 0 && index < fields.size() - 1, 1);
}

// Index 0 and -1 both stop here: there is nothing before the first field, and an unlisted one has
// no neighbours.
void SarvikKeyboardControls::previous() {
    const qsizetype index = textFields().indexOf(activeTextField());
    if (!activeTextField() || index <= 0)
        return;
    moveTo(index - 1, 0);
}

void SarvikKeyboardControls::next() {
    const QList<QWidget*> fields = textFields();
    const qsizetype index = fields.indexOf(activeTextField());
    if (!activeTextField() || index < 0 || index >= fields.size() - 1)
        return;
    moveTo(index + 1, 1);
}

// The index must come from the current textFields(), as both callers ensure. Direction is 0 for
// Previous and 1 for Next.
void SarvikKeyboardControls::moveTo(qsizetype index, int direction) {
    QWidget* field = textFields().at(index);
    setActiveTextField(field);
    // The object's own handler moves the focus before the outside delegate is told, so the
    // delegate finds the new field active.
    keyboardControlsPreviousNextPressed(this, direction, field);
    SarvikKeyboardControlsDelegate* target = delegate();
    // This object can be its own delegate; the check keeps it from handling one press twice.
    if (target && target != this)
        target->keyboardControlsPreviousNextPressed(this, direction, field);
}

// The focus is cleared by the object's own handler first; without an active field nothing happens
// and the delegate hears nothing.
void SarvikKeyboardControls::done() {
    if (!activeTextField())
        return;
    keyboardControlsDonePressed(this);
    SarvikKeyboardControlsDelegate* target = delegate();
    if (target && target != this)
        target->keyboardControlsDonePressed(this);
}

// Escape is Done for a view that types Tab, and the keyboard goes on where Tab would have taken it, so a
// keyboard or screen reader user is left on the next control rather than on nothing.
void SarvikKeyboardControls::leaveTextView(QWidget* view) {
    const QPointer<QWidget> left(view);
    // If the focus lands on another listed field, the event filter makes that field active during
    // this call.
    tabOnFrom(view);
    QWidget* landed = QApplication::focusWidget();
    // The view died, nothing has the focus, or Tab did not move it: then plain Done is all that is
    // left to do.
    if (!left || !landed || landed == left) {
        done();
        return;
    }
    // Done is the view's, whatever field the keyboard went on to.
    const QPointer<QWidget> next(landed);
    // done() reports on the active field, so the view is made active again for the length of the
    // call. The focus itself stays where Tab took it.
    setActiveTextField(left.data());
    done();
    // The delegate may have deleted the next field or changed the list during done(), so both are
    // checked before it becomes active again.
    if (next && textFields().contains(next.data()))
        setActiveTextField(next.data());
}

void SarvikKeyboardControls::segmentedControlPreviousNextChangedValue(int segment) {
    if (segment == 1)
        next();
    else if (segment == 0)
        previous();
}

void SarvikKeyboardControls::buttonDonePressed() {
    done();
}

void SarvikKeyboardControls::keyboardControlsDonePressed(SarvikKeyboardControls* controls) {
    if (QWidget* field = controls ? controls->activeTextField() : nullptr)
        field->clearFocus();
}

// The focus change comes back through the event filter, which sets the same active field again.
// With this focus reason a line edit does not select its whole text, as it would on Tab.
void SarvikKeyboardControls::keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls,
                                                                 int direction, QWidget* activeTextField) {
    Q_UNUSED(controls);
    Q_UNUSED(direction);
    if (activeTextField)
        activeTextField->setFocus(Qt::OtherFocusReason);
}

// ---- SQL keys ----

void SarvikKeyboardControls::setupSqlKeyboard() {
    // Made on first use and then shared by the fields, until the destructor deletes it.
    if (!sqlKeyboardView_)
        sqlKeyboardView_ = SqlKeyboardFactory::makeKeyboard(this);
}

// Switches the active field between the SQL strip and the ordinary keyboard. The type test also
// turns away a null field, as qobject_cast gives null for null.
void SarvikKeyboardControls::buttonSQLPressed() {
    QWidget* field = activeTextField();
    if (!isTextField(field) && !isTextView(field))
        return;
    if (InputDock::inputView(field)) {
        InputDock::setInputView(field, nullptr);
    } else {
        setupSqlKeyboard();
        // Without the query layer there is no strip, and the keyboard stays.
        if (!sqlKeyboardView_)
            return;
        InputDock::setInputView(field, sqlKeyboardView_);
    }
    // The input view was only assigned above; this call applies the change to the field.
    InputDock::reloadInputViews(field);
}

// Line edits and text views differ in what happens to a selection: the first replace it, the
// second keep it. Without an active field the keyword is dropped.
void SarvikKeyboardControls::clickedSql(const QString& keyword) {
    QWidget* field = activeTextField();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        insertStringInTextField(keyword, line);
    else if (isTextView(field))
        insertStringInTextView(keyword, field);
}

// The keyword and a blank go in before the selection, which stays selected after them. The view keeps its
// row of a long line in pieces as it does over a key typed.
void SarvikKeyboardControls::insertStringInTextView(const QString& text, QWidget* textView) {
    auto* plain = qobject_cast<QPlainTextEdit*>(textView);
    auto* rich = qobject_cast<QTextEdit*>(textView);
    // Edits through a text cursor bypass the view's read-only setting, so it is checked here.
    if ((!plain && !rich) || (plain ? plain->isReadOnly() : rich->isReadOnly()))
        return;
    const ExactPlainText::HoldRowOverEdit held(plain ? ExactPlainText::of(plain) : nullptr);
    // A copy of the view's cursor: moving it has no effect on screen until it is set back at the
    // end.
    QTextCursor selection = plain ? plain->textCursor() : rich->textCursor();
    const int start = selection.selectionStart();
    const int length = selection.selectionEnd() - start;
    // A separate cursor without a selection, because insertText() on the selecting one would
    // replace the selected text.
    QTextCursor insertion(plain ? plain->document() : rich->document());
    insertion.setPosition(start);
    const QString inserted = text + QLatin1Char(' ');
    insertion.insertText(inserted);
    // In "ab cd" with "cd" selected (3 to 5), SELECT and its blank add 7 characters, so the
    // selection is set again from 10 to 12.
    const int newStart = start + static_cast<int>(inserted.size());
    selection.setPosition(newStart);
    selection.setPosition(newStart + length, QTextCursor::KeepAnchor);
    if (plain)
        plain->setTextCursor(selection);
    else
        rich->setTextCursor(selection);
}

// A line edit's own insertion: at the cursor, in place of a selection, without a trailing blank.
void SarvikKeyboardControls::insertStringInTextField(const QString& text, QLineEdit* textField) {
    // QLineEdit::insert() works on a read-only field too, so the check has to be made here.
    if (textField && !textField->isReadOnly())
        textField->insert(text);
}

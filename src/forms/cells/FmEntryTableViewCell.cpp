/*
 * Runs the editing of a form row's text field and keeps the field and the row's element in step.
 * prepareForElement binds the cell to an element and fills the field; after that the validator
 * asks shouldChangeText about an edit, and an accepted one passes through editorTextChanged to
 * textFieldEditingChanged, which writes it to the element. Focus events drive the begin and end
 * hooks, and Return or the keyboard bar moves the focus to a neighbouring row. lastText_ holds the
 * last accepted text, and settingText_ marks the cell's own writes so that they are not taken for
 * edits.
 */
#include "forms/cells/FmEntryTableViewCell.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmInputTraits.h"
#include "forms/cells/FmTextField.h"
#include "forms/elements/FenmarchEntryElementDelegate.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/Dispatch.h"
#include "platform/ui/ClearTextButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/TextChangeValidator.h"
#include "shell/controls/BButton.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/theme/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr double kScrollDelay = 0.05;
constexpr double kFocusDelay = 0.3;
constexpr double kDefaultPointSize = 17;

double titleWidth(const QString& title, QFont font) {
    // A font with neither a point size nor a pixel size is measured at the default size.
    if (font.pointSizeF() <= 0 && font.pixelSize() <= 0)
        font.setPointSizeF(kDefaultPointSize);
    return QFontMetricsF(font).horizontalAdvance(title);
}

// An erased field holds the empty text, which a bound record receives; no text at all it would not.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Gives null when the element is null or belongs to no section, so callers check the result before
// searching the form.
FmRootElement* formOf(const FmElement* element) {
    return element && element->parentSection() ? element->parentSection()->rootElement() : nullptr;
}

} // namespace

FmEntryTableViewCell::FmEntryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmEntryTableViewCell(CellStyle::Value1, reuseIdentifier, new FmTextField, parent) {}

FmEntryTableViewCell::FmEntryTableViewCell(CellStyle style, const QString& reuseIdentifier, QLineEdit* editor,
                                           QWidget* parent)
    : FmTableViewCell(style, reuseIdentifier, parent), editor_(editor) {
    setSelectionStyle(SelectionStyle::None);
    setUpEditor();
}

FmEntryTableViewCell::~FmEntryTableViewCell() {
    // The dock moved the bar into the window; it goes with the cell.
    delete actionBar_.data();
}

void FmEntryTableViewCell::setUpEditor() {
    editor_->setParent(contentView());
    editor_->setFrame(false);
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->installEventFilter(this);
    // The lambda leads through allowsText to the virtual shouldChangeText, so a subclass's rules
    // apply without a validator of its own.
    editor_->setValidator(
        new TextChangeValidator([this](const QString& after) { return allowsText(after); }, editor_));
    // Not textEdited: text set through the accessibility interface comes without it, and the clear
    // button sends it only after the change.
    connect(editor_, &QLineEdit::textChanged, this, &FmEntryTableViewCell::editorTextChanged);
    connect(editor_, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });
}

FmTextField* FmEntryTableViewCell::textField() const {
    return qobject_cast<FmTextField*>(editor_);
}

// Puts the row's own text into the field without reporting an edit: while settingText_ is set,
// allowsText accepts anything and editorTextChanged merely records the text. A plain setText would
// send the value through the checks and back into the element.
void FmEntryTableViewCell::setEditorText(const QString& text) {
    if (editor_->text() == text && editor_->text().isNull() == text.isNull())
        return;
    lastText_ = text;
    settingText_ = true;
    editor_->setText(text);
    settingText_ = false;
}

bool FmEntryTableViewCell::allowsText(const QString& after) {
    if (settingText_)
        return true;
    // Compares with lastText_ rather than the field, which may already hold the new text when the
    // validator runs. A refused text is remembered, because a setText from outside leaves it in
    // the field and editorTextChanged then has to recognise it.
    const bool allowed = shouldChangeText(lastText_, after);
    refusedText_ = allowed ? std::nullopt : std::optional<QString>(after);
    return allowed;
}

void FmEntryTableViewCell::editorTextChanged(const QString& text) {
    if (settingText_) {
        lastText_ = text;
        return;
    }
    // A refused keystroke is undone before this; the row still holds its text.
    if (text == lastText_)
        return;
    // Suppose "12" is held and "12x" is refused. A typed x is undone by QLineEdit and goes no
    // further; the same text set through setText stays in the field, matches refusedText_ and is
    // put back to "12".
    const bool refused = refusedText_ == text;
    refusedText_.reset();
    // Set from outside: a text the checks refused, or any text in a field that only shows its row's value,
    // goes back to what the row holds, so the field never shows what would not be saved.
    if (refused || editor_->isReadOnly() || !editor_->isEnabled()) {
        // A copy is needed, since setEditorText takes a reference and assigns lastText_ while
        // still using it.
        const QString kept = lastText_;
        setEditorText(kept);
        return;
    }
    lastText_ = text;
    textFieldEditingChanged();
}

// ---- preparing ----

void FmEntryTableViewCell::applyAppearanceForElement(FmElement& element) {
    FmTableViewCell::applyAppearanceForElement(element);
    const FmAppearancePtr look = element.appearance();
    if (look->entryFont)
        editor_->setFont(*look->entryFont);
    const QColor color = element.isEnabled() ? look->entryTextColorEnabled : look->entryTextColorDisabled;
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, color.isValid() ? color : QColor(Qt::black));
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
}

// Binds the cell to a row, or refreshes it for the same one. Settings that a previous row or a
// subclass changed are reset here, so an override calls this first and then applies its own, as
// the date cell does with its read-only field.
void FmEntryTableViewCell::prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) {
    applyAppearanceForElement(element);
    textLabel()->setText(element.title());
    setLabelingPolicy(element.labelingPolicy());
    tableView_ = tableView;
    // The element must be owned by a shared_ptr; otherwise the lock yields null and the cell
    // behaves as if it had no row.
    entryElement_ = std::static_pointer_cast<FmEntryElement>(element.weak_from_this().lock());

    // A reused cell may come from a row whose field only showed a value.
    editor_->setReadOnly(false);
    editor_->setFocusPolicy(Qt::StrongFocus);
    editor_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setEditorText(element.textValue());
    editor_->setPlaceholderText(element.placeholder());
    if (FmTextField* field = textField()) {
        field->setPrefix(element.prefix);
        field->setSuffix(element.suffix);
    }
    FmInputTraits::apply(element, editor_);
    editor_->setAlignment(FmAppearance::qtAlignment(element.appearance()->entryAlignment));
    // Copied afresh for the row, because textFieldDidBeginEditing replaces the default with Next
    // or Done.
    returnKeyType_ = element.returnKeyType;
    editor_->setAccessibleName(element.caption().isEmpty() ? element.placeholder() : element.caption());
    setAccessoryType(static_cast<AccessoryType>(element.accessoryType()));

    installActionBar(element);
    // Must follow installActionBar, which replaces the segments that this enables or disables.
    updatePrevNextStatus();
    layoutIfNeeded();
}

QWidget* FmEntryTableViewCell::createActionBar() {
    const auto theme = Theme::current();
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("entryKeyboardBar"));
    bar->setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Keyboard controls")));
    bar->resize(320, 44);
    bar->setMinimumHeight(44);
    bar->setAutoFillBackground(true);
    theme->applyStyleForToolbar(bar);

    QrSegmentedButton* previousNext = theme->createSegmentedControlWithItems(
        {LocalizedStrings::getLocalizedString(QStringLiteral("Previous")),
         LocalizedStrings::getLocalizedString(QStringLiteral("Next"))},
        this, [this](int segment) { handleActionBarPreviousNext(segment); });
    previousNext->setAccessibleName(
        LocalizedStrings::getLocalizedString(QStringLiteral("Previous and next")));
    // A button that took the focus would end the field's editing before its handler ran.
    previousNext->setFocusPolicy(Qt::NoFocus);
    BButton* done =
        theme->createBarButtonItemWithTitle(LocalizedStrings::getLocalizedString(QStringLiteral("Done")),
                                            this, [this] { handleActionBarDone(); });
    done->setAccessibleName(done->text());
    done->setFocusPolicy(Qt::NoFocus);

    auto* items = new QHBoxLayout(bar);
    items->setContentsMargins(6, 0, 6, 0);
    items->addWidget(previousNext, 0, Qt::AlignVCenter);
    items->addStretch(1);
    items->addWidget(done, 0, Qt::AlignVCenter);
    prevNext_ = previousNext;
    done_ = done;
    return bar;
}

// Gives the field a new bar for the row, or none when the element hides it. The dock is told in
// both cases, but is asked to reload only while the field has the focus.
void FmEntryTableViewCell::installActionBar(FmEntryElement& element) {
    if (actionBar_) {
        // The old bar may be the sender of the click that led here.
        actionBar_->hide();
        actionBar_->deleteLater();
    }
    actionBar_.clear();
    prevNext_.clear();
    done_.clear();
    if (!element.hiddenToolbar())
        actionBar_ = createActionBar();
    InputDock::setInputAccessoryView(editor_, actionBar_);
    if (editor_->hasFocus())
        InputDock::reloadInputViews(editor_);
}

void FmEntryTableViewCell::updatePrevNextStatus() {
    if (!prevNext_)
        return;
    const FmRootElement* root = formOf(entryElement_.get());
    prevNext_->setEnabledForSegment(root && root->findElementToFocusOnBefore(entryElement_.get()), 0);
    prevNext_->setEnabledForSegment(root && root->findElementToFocusOnAfter(entryElement_.get()), 1);
}

// ---- layout ----

QRectF FmEntryTableViewCell::calculateFrameForEntryElement() {
    // The result is in content coordinates. Titled rows share one column with their section: the
    // widest title among its entry rows sets the start, and the position is stored in the section
    // for the next caller. Rows without a title start at the left or after their image and leave
    // the shared position alone.
    const double margin = rightMargin();
    const double contentWidth = contentView()->width();
    const double cellHeight = height();
    FmEntryElement* element = entryElement_.get();
    const bool titled = element && !element->title().isEmpty();
    if (!titled && !hasImage())
        return {10, 10, contentWidth - 10 - margin, cellHeight - 20};
    const double imageWidth = imageView()->image().deviceIndependentSize().width();
    if (!titled) {
        // An image 24 wide gives an indent of 40, so the field starts at 50.
        const double indent = imageWidth + 16;
        return {indent + 10, 10, contentWidth - 10 - indent - margin, cellHeight - 20};
    }
    FmSection* section = element->parentSection();
    if (section && !section->entryPosition().isNull())
        return section->entryPosition();
    const QList<FmElementPtr> rows = section ? section->elements() : QList<FmElementPtr>{entryElement_};
    double widest = 0;
    for (const FmElementPtr& row : rows) {
        const auto* entry = dynamic_cast<const FmEntryElement*>(row.get());
        if (!entry)
            continue;
        const double image = entry->hasImage() ? imageWidth + 16 : 0;
        widest = qMax(widest, image + titleWidth(entry->title(), textLabel()->font()));
    }
    // If the widest title, with its image, takes 80, w is 90 and the column starts at 110.
    const double w = widest + 10;
    const QRectF position(w + 20, 10, contentWidth - w - element->appearance()->cellBorderWidth - margin,
                          cellHeight - 20);
    if (section)
        section->setEntryPosition(position);
    return position;
}

// Clearing the section's position first forces a new measurement, so a changed title or width
// counts on this layout pass. The field, the detail text and the title are then fitted to the
// result.
void FmEntryTableViewCell::recalculateEntryFieldPosition() {
    FmSection* section = entryElement_ ? entryElement_->parentSection() : nullptr;
    if (section)
        section->setEntryPosition(QRectF());
    const QRectF frame = calculateFrameForEntryElement();
    editor_->setGeometry(frame.toRect());
    QLabel* detail = detailTextLabel();
    if (detail && !detail->text().isEmpty()) {
        QRect shown = detail->geometry();
        // The detail's left edge moves to the column while its right edge stays: from x 200 and
        // width 100 to a column at 110, the shift is -90 and the width becomes 190.
        const int shift = qRound(frame.x()) - shown.x();
        shown.moveLeft(qRound(frame.x()));
        shown.setWidth(qMax(0, shown.width() - shift));
        detail->setGeometry(shown);
    }
    if (!entryElement_)
        return;
    // A section position that is still null gives 0 here, and the qMax below keeps the title's
    // width from going negative.
    const double columnX =
        section ? section->entryPosition().x() : (entryElement_->title().isEmpty() ? 0.0 : frame.x());
    QRect title = textLabel()->geometry();
    title.setWidth(qMax(0, qRound(columnX - entryElement_->appearance()->cellBorderWidth)));
    textLabel()->setGeometry(title);
}

void FmEntryTableViewCell::layoutSubviews() {
    FmTableViewCell::layoutSubviews();
    recalculateEntryFieldPosition();
}

// ---- the field's events ----

bool FmEntryTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        // editing_ pairs the begin and end hooks: when the focus comes back from a popup or
        // another window it is still true, so editing does not begin a second time.
        if (event->type() == QEvent::FocusIn && !editing_) {
            editing_ = true;
            textFieldDidBeginEditing();
        } else if (event->type() == QEvent::FocusOut && editing_) {
            // Another window or a popup taking the focus for a moment leaves the field editing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                editing_ = false;
                textFieldDidEndEditing();
            }
        }
    }
    return FmTableViewCell::eventFilter(watched, event);
}

// With maxLength 5, pasting three characters into "abcd" would leave 7 and is refused, while a
// text of 8 already in the field may be cut to 7.
bool FmEntryTableViewCell::shouldChangeText(const QString& before, const QString& after) {
    const FmEntryElement* element = entryElement_.get();
    if (!element || before == after)
        return true;
    // The limit holds for the text the edit leaves, so a paste cannot pass it either; an edit that does
    // not lengthen the text is always allowed.
    if (element->maxLength > 0 && after.size() > before.size() && after.size() > element->maxLength)
        return refuseEdit(
            LocalizedStrings::getLocalizedString(QStringLiteral("At most %1 characters can be entered here."))
                .arg(element->maxLength));
    return delegateAllowsChange(before, after);
}

bool FmEntryTableViewCell::refuseEdit(const QString& why) {
    InputHint::show(editor_, why);
    return false;
}

// Finds the replaced range by stripping the common start, then the common end. From "1234" to
// "1294", head is 2 and tail is 1, giving start 2, length 1 and replacement "9".
FmEntryTableViewCell::Edit FmEntryTableViewCell::editBetween(const QString& before, const QString& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail stops at the head, so repeated characters are not counted twice: "aa" to "aaa" is
    // one "a" inserted at 2.
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, before.size() - head - tail, after.mid(head, after.size() - head - tail)};
}

bool FmEntryTableViewCell::delegateAllowsChange(const QString& before, const QString& after) {
    FmEntryElement* element = entryElement_.get();
    FenmarchEntryElementDelegate* delegate = element ? element->delegate() : nullptr;
    if (!delegate)
        return true;
    // The delegate expects a range and its replacement, while the validator supplies whole texts;
    // a delegate that returns no value allows the edit.
    const Edit edit = editBetween(before, after);
    return delegate
        ->FmEntryShouldChangeCharactersInRange(edit.start, edit.length, edit.replacement, *element, this)
        .value_or(true);
}

void FmEntryTableViewCell::textFieldEditingChanged() {
    if (!entryElement_)
        return;
    // This copy keeps the element alive if a handler binds the cell to another row.
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    element->setTextValue(nonNull(editor_->text()));
    element->handleEditingChanged(this);
}

void FmEntryTableViewCell::textFieldDidBeginEditing() {
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    if (!element)
        return;
    // Clears the field but not the element. If the user leaves without typing,
    // textFieldDidEndEditing finds the empty text different from the old value and stores it.
    if (element->clearsOnBeginEditing)
        setEditorText(QStringLiteral(""));
    ClearTextButton::setEnabled(editor_, true);
    // The cell and the row may both be gone when the delayed call runs, so it keeps neither alive.
    // The path is looked up at that time too, since rows may have moved.
    const QPointer<FmEntryTableViewCell> self(this);
    const std::weak_ptr<FmEntryElement> row = element;
    Dispatch::dispatchAfter(kScrollDelay, [self, row] {
        const auto shown = row.lock();
        if (!self || !self->tableView_ || !shown)
            return;
        if (const std::optional<FmIndexPath> path = shown->getIndexPath())
            self->tableView_->scrollToRowAtIndexPath(*path, FmTableViewProtocol::ScrollPosition::Middle,
                                                     true);
    });
    // The default key becomes Next if a focusable row follows, otherwise Done; a type chosen by
    // the element is kept.
    if (returnKeyType_ == FmEntryElement::ReturnDefault) {
        const FmRootElement* root = formOf(element.get());
        returnKeyType_ = root && root->findElementToFocusOnAfter(element.get()) ? FmEntryElement::ReturnNext
                                                                                : FmEntryElement::ReturnDone;
    }
    if (element->delegate())
        element->delegate()->FmEntryDidBeginEditingElement(*element, this);
}

void FmEntryTableViewCell::textFieldDidEndEditing() {
    editor_->setClearButtonEnabled(false);
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    if (!element)
        return;
    // A field only focused and left keeps a row without a value as it was.
    const QString text = editor_->text();
    if (text != element->textValue() && !(text.isEmpty() && element->textValue().isEmpty()))
        element->setTextValue(nonNull(text));
    finishEditing();
}

// Tells the delegate before the element. It is separate from textFieldDidEndEditing so that a cell
// whose field text is mere display, such as the date cell, can end editing without storing that
// text.
void FmEntryTableViewCell::finishEditing() {
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    if (!element)
        return;
    if (element->delegate())
        element->delegate()->FmEntryDidEndEditingElement(*element, this);
    element->fieldDidEndEditing();
}

// Return on an empty field does nothing if the element asks for that. Otherwise the focus goes to
// the next focusable row, or is dropped when none follows; if the next row has no cell loaded, it
// stays here. The delegate is asked afterwards, so its answer affects the return value and not the
// move.
bool FmEntryTableViewCell::textFieldShouldReturn() {
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    if (!element)
        return true;
    if (element->enablesReturnKeyAutomatically && editor_->text().isEmpty())
        return false;
    const FmRootElement* root = formOf(element.get());
    if (const FmElementPtr next = root ? root->findElementToFocusOnAfter(element.get()) : nullptr) {
        if (TableViewCell* cell = tableView_ ? tableView_->cellForElement(*next) : nullptr)
            cell->becomeFirstResponder();
    } else {
        editor_->clearFocus();
    }
    if (element->delegate())
        return element->delegate()->FmEntryShouldReturnForElement(*element, this).value_or(true);
    return true;
}

// ---- keyboard bar ----

void FmEntryTableViewCell::handleActionBarPreviousNext(int segment) {
    // This copy keeps the element valid after the focus move, which can run the end-of-editing
    // hooks.
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    const FmRootElement* root = formOf(element.get());
    if (!element || !root)
        return;
    const FmElementPtr target = segment == 1 ? root->findElementToFocusOnAfter(element.get())
                                             : root->findElementToFocusOnBefore(element.get());
    if (target && tableView_) {
        if (TableViewCell* cell = tableView_->cellForElement(*target)) {
            cell->becomeFirstResponder();
        } else if (const std::optional<FmIndexPath> path = target->getIndexPath()) {
            // The row is not loaded: bring it into view, then give it the keyboard once it is there.
            tableView_->scrollToRowAtIndexPath(*path, FmTableViewProtocol::ScrollPosition::Middle, true);
            const QPointer<FmEntryTableViewCell> self(this);
            const std::weak_ptr<FmElement> wanted = target;
            // The cell is looked up again, because scrolling is what loads it; if the row is gone
            // or still has no cell, the focus is left alone.
            Dispatch::dispatchAfter(kFocusDelay, [self, wanted] {
                const FmElementPtr shown = wanted.lock();
                if (!self || !self->tableView_ || !shown)
                    return;
                if (TableViewCell* cell = self->tableView_->cellForElement(*shown))
                    cell->becomeFirstResponder();
            });
        }
    }
    if (element->keepSelected() && tableView_)
        if (const std::optional<FmIndexPath> own = element->getIndexPath())
            tableView_->deselectRowAtIndexPath(*own, true);
}

// Clearing the focus ends editing first, so the delegate is told to return after the element has
// received its final text.
void FmEntryTableViewCell::handleActionBarDone() {
    editor_->clearFocus();
    const std::shared_ptr<FmEntryElement> element = entryElement_;
    if (element && element->delegate())
        element->delegate()->FmEntryMustReturnForElement(*element, this);
}

// Setting the focus is enough, as the event filter sees the FocusIn and starts editing.
bool FmEntryTableViewCell::becomeFirstResponder() {
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

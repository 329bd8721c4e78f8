#pragma once

#include "FormsTestSupport.h"
#include "core/messages/MessageHelper.h"
#include "core/store/ManagedObjectContextHelper.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FmPopupSized.h"
#include "forms/detail/QuickDetailViewController.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "platform/Dispatch.h"
#include "shell/keyboard/SarvikKeyboardControls.h"

#include <QLineEdit>
#include <QPointer>
#include <atomic>

// The cell of a text row the tests type into: a line edit in the value column, with the keyboard
// accessory docked under it while it has the focus. Every cell made is counted.
class TestFieldCell : public FmTableViewCell {
public:
    static inline int made = 0;

    explicit TestFieldCell(const QString& identifier) : FmTableViewCell(identifier) {
        ++made;
        field = new QLineEdit(contentView());
        accessory = new SarvikKeyboardControls;
        accessory->setTextFields({field});
        accessory->reloadTextFields();
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (const auto row = shown.lock())
                row->setValueForKey(QStringLiteral("textValue"), text.isNull() ? QStringLiteral("") : text);
        });
    }
    ~TestFieldCell() override { delete accessory.data(); }

    bool becomeFirstResponder() override {
        field->setFocus(Qt::OtherFocusReason);
        return true;
    }

    QLineEdit* field;
    QPointer<SarvikKeyboardControls> accessory;
    std::weak_ptr<FmElement> shown;

protected:
    void layoutSubviews() override {
        FmTableViewCell::layoutSubviews();
        const int x = contentView()->width() / 3;
        field->setGeometry(x, 4, contentView()->width() - x - 8, contentView()->height() - 8);
    }
};

// A titled text row with a line edit, shaped like an entry row.
class TestFieldElement : public TestEntryElement {
    Q_GADGET
    FM_NODE
public:
    using TestEntryElement::TestEntryElement;

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override {
        Q_UNUSED(controller);
        const QString identifier = QStringLiteral("TestField%1").arg(key());
        auto* cell = dynamic_cast<TestFieldCell*>(
            tableView ? tableView->dequeueReusableCellWithIdentifier(identifier) : nullptr);
        if (!cell)
            cell = new TestFieldCell(identifier);
        cell->applyAppearanceForElement(*this);
        cell->textLabel()->setText(title());
        cell->shown = weak_from_this();
        cell->field->setText(textValue);
        cell->field->setAccessibleName(title());
        return cell;
    }
};

// The sub-form controller of a choice row: a tapped option becomes the row's value and the list closes.
class KindChoiceController : public FenmarchController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit KindChoiceController(QObject* parent = nullptr) : FenmarchController(parent) {}

    Q_INVOKABLE void choose(const FmElementPtr& option) {
        const auto chosen = std::dynamic_pointer_cast<TestEntryElement>(option);
        if (const auto row = std::dynamic_pointer_cast<TestEntryElement>(root()); row && chosen)
            row->textValue = chosen->title();
        popToPreviousRootElement();
    }
};

// A sub-form controller of another kind, with a popover size of its own.
class PopupOnlyController : public ViewController, public FmPopupSized {
public:
    QSizeF getPopupSize() const override { return {200, 120}; }
};

// A choice row (the kind of server) whose options open as a sub-form in the given mode.
inline FmRootElementPtr kindRow(qint32 presentationMode) {
    auto row = std::make_shared<TestEntryElement>("Kind", "textValue:database", "database");
    row->focusable = false;
    row->setControllerName(QStringLiteral("KindChoiceController"));
    row->setPresentationMode(presentationMode);
    row->setGrouped(true);
    auto options = std::make_shared<FmSection>();
    for (const char* kind : {"MySQL", "Oracle"}) {
        auto option = std::make_shared<TestEntryElement>(QString::fromLatin1(kind), QString());
        option->focusable = false;
        option->setControllerAction(QStringLiteral("choose:"));
        options->addElement(option);
    }
    row->addSection(options);
    return row;
}

inline FmElementPtr saveRow() {
    auto save = std::make_shared<TestEntryElement>("Save", QString(), "save");
    save->focusable = false;
    save->setControllerAction(QStringLiteral("onSave:"));
    return save;
}

// The fields of a saved server, then the kind, then Save.
inline FmRootElementPtr serverForm(const QString& controllerName,
                                   qint32 kindMode = FmRootElement::NavigationInPopover) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("Connection"));
    root->setControllerName(controllerName);
    auto fields = std::make_shared<FmSection>(QStringLiteral("Server"));
    fields->addElement(std::make_shared<TestFieldElement>("Name", "textValue:name", "name"));
    fields->addElement(std::make_shared<TestFieldElement>("Server", "textValue:server", "server"));
    fields->addElement(std::make_shared<TestFieldElement>("Domain", "textValue:domain", "domain"));
    fields->addElement(kindRow(kindMode));
    auto actions = std::make_shared<FmSection>();
    actions->addElement(saveRow());
    root->addSection(fields);
    root->addSection(actions);
    return root;
}

// An edit form that saves at once: it checks that Name and Server are filled, then writes the values
// into the edited record.
class ConnectionForm : public QuickDetailViewController {
    Q_OBJECT
public:
    static inline std::atomic<bool> builtOnMain{true};
    static inline bool stayForNextRow = false;

    Q_INVOKABLE explicit ConnectionForm(QObject* parent = nullptr) : QuickDetailViewController(parent) {}

    static FmRootElementPtr createForm() {
        builtOnMain = Dispatch::isMainThread();
        return serverForm(QStringLiteral("ConnectionForm"));
    }

    Q_INVOKABLE bool Save(QVariantMap values) {
        saved.append(values);
        if (!MessageHelper::ValidateTextString({values.value(QStringLiteral("name")).toString(),
                                                values.value(QStringLiteral("server")).toString()}))
            return false;
        if (auto* record = currentRow().value<QObject*>()) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                record->setProperty(it.key().toLatin1().constData(), it.value());
            ManagedObjectContextHelper::commit();
        }
        return true;
    }

    bool continueAdd() const override { return stayForNextRow; }

    QList<QVariantMap> saved;
};

// An edit form whose record is saved by the screen's data controller, which answers later.
class RemoteConnectionForm : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RemoteConnectionForm(QObject* parent = nullptr)
        : QuickDetailViewController(parent) {}

    static FmRootElementPtr createForm() { return serverForm(QStringLiteral("RemoteConnectionForm")); }
    static FmRootElementPtr createFormWithTitle(const QString& title) {
        FmRootElementPtr root = createForm();
        root->setTitle(title);
        return root;
    }

    // A row that needs the caller: added when the view loads, and bound like the others.
    void createFields() override {
        auto login = std::make_shared<FmSection>(QStringLiteral("Login"));
        login->addElement(std::make_shared<TestFieldElement>("User", "textValue:user", "user"));
        root()->addSection(login);
        fieldsMadeWithCaller = caller() != nullptr;
    }
    void EnableDisable(bool enable) override { enableDisableCalls.append(enable); }

    Q_INVOKABLE void Save(QVariantMap values, QObject* sender) {
        if (BaseViewController* screen = caller())
            Invocation::invoke(screen->dataController.get(), QStringLiteral("saveRow"),
                               {values, QVariant::fromValue(sender)});
    }

    bool fieldsMadeWithCaller = false;
    QList<bool> enableDisableCalls;
};

// The screen's data controller as the forms see it: it records what is saved and, when told to,
// answers a save later with afterSave.
class FormHostDataController : public BaseDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit FormHostDataController(QObject* parent = nullptr) : BaseDataController(parent) {}

    Q_INVOKABLE void saveRow(const QVariant& row, QObject* sender) {
        savedRows.append(row);
        if (!answer)
            return;
        const QPointer<QObject> form(sender);
        Dispatch::dispatchMain([form] {
            if (form)
                Invocation::invoke(form, QStringLiteral("afterSave"));
        });
    }
    // The screen reloads its rows when a save marked it for refresh.
    void loadData(const ParentPtr& parent) override {
        Q_UNUSED(parent);
        ++loads;
    }
    Q_INVOKABLE QVariant getnewRow() {
        ++newRows;
        return QVariant::fromValue(nextRow);
    }

    bool answer = true;
    QVariantList savedRows;
    int newRows = 0;
    int loads = 0;
    QObject* nextRow = nullptr;
};

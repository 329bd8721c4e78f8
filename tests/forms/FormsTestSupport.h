/*
 * Drives form rows without a real screen, by giving them a test row kind, a record to bind to, and
 * recording versions of the table and the controller. A test builds a tree with connectionForm(),
 * finds a row in it with rowWithKey(), and passes the row a RecordingController, whose
 * formTableView() is its own RecordingTable. What rows ask of these two lands in public lists,
 * flags and counters, which the test reads afterwards and which are not cleared between calls. The
 * table's answers, such as its cells, width and editing state, are set beforehand through the same
 * kind of public fields.
 */
#pragma once

#include "core/mapping/KeyValueCoding.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

// A row kind for the tests, shaped like an entry row: a titled text (also a number and a flag) that
// takes the keyboard, lines up with the section's titles and shows its text as the value.
class TestEntryElement : public FmRootElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString textValue MEMBER textValue)
    Q_PROPERTY(qint64 numberValue MEMBER numberValue)
    Q_PROPERTY(bool boolValue MEMBER boolValue)
    Q_PROPERTY(QVariant value MEMBER value)
public:
    TestEntryElement() = default;
    TestEntryElement(const QString& title, const QString& bind, const QString& key = QString()) {
        setTitle(title);
        setBind(bind);
        setKey(key);
    }

    QString textValue;
    qint64 numberValue = 0;
    bool boolValue = false;
    QVariant value;
    bool focusable = true;
    bool withImage = false;

    // A test switches focus off with focusable, but a disabled or hidden row refuses focus
    // whatever that flag says.
    bool canTakeFocus() const override { return focusable && isEnabled() && !hidden(); }
    bool alignsTitleColumn() const override { return true; }
    bool hasImage() const override { return withImage; }
    // Stores textValue under the row's key, also for rows bound to numberValue or boolValue. A row
    // without a key has nowhere to write and leaves the object as it is.
    void fetchValueIntoObject(QVariant& object) override {
        if (!key().isEmpty())
            KeyValueCoding::setValueForKey(object, key(), textValue);
    }
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override {
        TableViewCell* cell = FmRootElement::getCellForTableView(tableView, controller);
        // Runs after the base class has supplied the cell, so text left over in a reused cell is
        // replaced.
        cell->detailTextLabel()->setText(textValue);
        return cell;
    }
};

// A record as the bridge and the store hand them to forms: properties by name.
class ConnectionRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString server MEMBER server)
    Q_PROPERTY(qint64 port MEMBER port)
    Q_PROPERTY(bool ssl MEMBER ssl)
    Q_PROPERTY(QVariant note MEMBER note)
    Q_PROPERTY(QObject* owner MEMBER owner)
public:
    using QObject::QObject;
    QString name;
    QString server;
    qint64 port = 0;
    bool ssl = false;
    QVariant note;
    // A plain pointer that the record does not own, so the object behind it has to outlive its use
    // here.
    QObject* owner = nullptr;
};

// The table side of a form, recording what rows ask of it.
class RecordingTable : public FmTableViewProtocol {
public:
    // Takes the first waiting cell out of the pool: with one cell queued, the first request gets
    // it and the second gets null, the sign to build a new one. The identifier is noted even when
    // nothing is waiting.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier) override {
        dequeued.append(identifier);
        QList<TableViewCell*>& waiting = reusable[identifier];
        return waiting.isEmpty() ? nullptr : waiting.takeFirst();
    }
    TableViewCell* cellForRowAtIndexPath(const FmIndexPath& indexPath) const override {
        return cells.value({indexPath.section, indexPath.row});
    }
    bool isEditing() const override { return editing; }
    bool isGroupedStyle() const override { return grouped; }
    double frameWidth() const override { return width; }
    // Selections are only logged. Selecting and then deselecting a row leaves an entry in both
    // lists, and neither tells the current state.
    void selectRowAtIndexPath(const FmIndexPath& indexPath, bool) override { selectedRows.append(indexPath); }
    void deselectRowAtIndexPath(const FmIndexPath& indexPath, bool) override {
        deselectedRows.append(indexPath);
    }
    void scrollToRowAtIndexPath(const FmIndexPath& indexPath, ScrollPosition, bool) override {
        scrolledTo.append(indexPath);
    }
    void setUserInteractionEnabled(bool enabled) override { interactive = enabled; }
    void setScrollEnabled(bool enabled) override { scrollable = enabled; }
    void reloadData() override { ++reloads; }

    bool editing = false;
    bool grouped = true;
    double width = 320;
    bool interactive = true;
    bool scrollable = true;
    int reloads = 0;
    QList<FmIndexPath> selectedRows;
    QList<FmIndexPath> deselectedRows;
    QList<FmIndexPath> scrolledTo;
    QStringList dequeued;
    QHash<QString, QList<TableViewCell*>> reusable;
    QMap<QPair<qint64, qint64>, TableViewCell*> cells;
};

// The controller side of a form, recording the actions rows send and the sub-forms they open.
class RecordingController : public QObject, public FmControllerProtocol {
    Q_OBJECT
public:
    QObject* controllerObject() override { return this; }
    FmTableViewProtocol* formTableView() override { return &table; }
    void displayViewControllerForRoot(const FmRootElementPtr& root) override { opened.append(root); }
    void displayViewController(ViewController* controller, qint32 mode) override {
        shown.append({controller, mode});
    }
    ViewController* controllerForRoot(const FmRootElementPtr&) override { return nullptr; }
    void popToPreviousRootElement() override { ++pops; }
    // Keeps the latest callback without running it. A test plays the form's closing by calling
    // willDisappear itself, once it knows that one was set.
    void setWillDisappearCallback(std::function<void()> callback) override {
        willDisappear = std::move(callback);
    }

    Q_INVOKABLE void onSave(const FmElementPtr& element) { saved.append(element); }

    RecordingTable table;
    QList<FmElementPtr> saved;
    QList<FmRootElementPtr> opened;
    QList<QPair<ViewController*, qint32>> shown;
    int pops = 0;
    std::function<void()> willDisappear;
};

// A grouped connection form: Name, Server, Port, Password and SSL rows in two sections.
inline FmRootElementPtr connectionForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(QStringLiteral("Connection"));
    auto main = std::make_shared<FmSection>();
    main->setKey(QStringLiteral("main"));
    main->addElement(std::make_shared<TestEntryElement>("Name", "textValue:name", "name"));
    // The blank after the colon sets this bind string apart from its neighbours; tidying it would
    // drop that spelling from the tests that use this form.
    main->addElement(std::make_shared<TestEntryElement>("Server", "textValue: server", "server"));
    main->addElement(std::make_shared<TestEntryElement>("Port", "numberValue:port", "port"));
    auto login = std::make_shared<FmSection>(QStringLiteral("Login Info"));
    login->setKey(QStringLiteral("login"));
    login->addElement(std::make_shared<TestEntryElement>("Password", "textValue:password", "password"));
    login->addElement(std::make_shared<TestEntryElement>("SSL", "boolValue:ssl", "ssl"));
    root->addSection(main);
    root->addSection(login);
    return root;
}

// Gives null both when no row has the key and when the row found is not a T, so check the result
// before using it.
template <typename T = TestEntryElement>
std::shared_ptr<T> rowWithKey(const FmRootElementPtr& root, const QString& key) {
    return std::dynamic_pointer_cast<T>(root->elementWithKey(key));
}

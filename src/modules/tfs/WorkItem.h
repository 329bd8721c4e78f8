#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariantMap>
#include <memory>

// A TFS work item while its form is open; nothing stores it. Its properties are named as the server's
// fields.
class WorkItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Id MEMBER Id)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(QString AreaPath MEMBER AreaPath)
    Q_PROPERTY(QString IterationPath MEMBER IterationPath)
    Q_PROPERTY(QString State MEMBER State)
    Q_PROPERTY(QString Reason MEMBER Reason)
    Q_PROPERTY(QString AssignedTo MEMBER AssignedTo)
    Q_PROPERTY(QString Type MEMBER Type)
    Q_PROPERTY(QString Project MEMBER Project)
public:
    Q_INVOKABLE explicit WorkItem(QObject* parent = nullptr) : QObject(parent) {}

    // The fields that hold a text, by name: what the server is sent. A new item has no "Id".
    Q_INVOKABLE QVariantMap toDictionary() const;

    QString Id;
    QString Title;
    QString Description;
    QString AreaPath;
    QString IterationPath;
    QString State;
    QString Reason;
    QString AssignedTo;
    QString Type;
    QString Project;

    // Opened by the add button: saved as a new item. Kept from the opening, whatever is pressed later.
    bool adding = false;
    // Where the item was opened: the selected collection's "Id" and project's "Name", read on the main
    // thread for the pick lists fetched off it.
    QString collectionId;
    QString projectName;
};

using WorkItemPtr = std::shared_ptr<WorkItem>;
Q_DECLARE_METATYPE(WorkItemPtr)

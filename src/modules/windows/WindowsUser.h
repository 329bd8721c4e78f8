#pragma once

#include <QMetaType>
#include <QObject>
#include <memory>

// A new directory user while the add form is open; nothing stores it.
class WindowsUser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString logonName MEMBER logonName)
    Q_PROPERTY(QString password MEMBER password)
public:
    Q_INVOKABLE explicit WindowsUser(QObject* parent = nullptr) : QObject(parent) {}

    QString firstName;
    QString lastName;
    QString logonName;
    QString password;
};

using WindowsUserPtr = std::shared_ptr<WindowsUser>;
Q_DECLARE_METATYPE(WindowsUserPtr)

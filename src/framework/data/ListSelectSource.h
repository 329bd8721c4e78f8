#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A pick list as its data controller reads it: the choices, their image or images, and the callback
// that gets the chosen row. The shell's pick-list screen implements it.
class ListSelectSource {
public:
    virtual ~ListSelectSource() = default;

    virtual QVariantList listRows() const = 0;
    virtual QString listImage() const = 0;
    virtual QStringList listImages() const = 0;
    virtual bool hasListSelectHandler() const = 0;
    // The chosen row and its position among all the choices.
    virtual void callListSelectHandler(const QVariant& row, qint64 index) = 0;
};

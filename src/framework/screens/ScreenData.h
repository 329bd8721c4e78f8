#pragma once

#include "core/containers/BitManager.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>

class ScreenData;
using ScreenDataPtr = std::shared_ptr<ScreenData>;

// The declarative definition of one screen, made fresh by a screen factory each time a screen opens.
// Classes and operations are named by text and found through the class registry and the meta-object.
class ScreenData {
public:
    virtual ~ScreenData() = default;

    QString application;
    QString screen;
    QString title;
    QString childscreen;
    QString toSegue;
    QString dataController;   // class name of a BaseDataController subclass
    QString rowView;          // class name of a row view controller
    QString alternateRowView; // class name of the second row view
    bool contentismenu = false;
    QString dataBuilder;
    bool disclosure = false;
    QString id;
    QString image;
    QStringList childScreens;
    QString detailViewController; // class name of the form
    QString currentSegue;
    BitManager buttonBits;
    bool searchbarBookmark = false;
    BitManager topButtonBits;

    // Returns its argument unchanged.
    static QString nextSegueFrom(const QString& segue) { return segue; }
};

Q_DECLARE_METATYPE(ScreenDataPtr)

#pragma once

#include "core/containers/BitManager.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

class ScreenData;
using ScreenDataPtr = std::shared_ptr<ScreenData>;

// The declarative definition of one screen, made fresh by a screen factory each time a screen opens.
// Classes and operations are named by text and found through the class registry and the meta-object.
class ScreenData {
public:
    virtual ~ScreenData() = default;

    // How many definitions this process has made (copies included), for tests and benchmarks that
    // check that drawing rows builds none.
    static quint64 definitionsMade() { return MadeCounter::made.load(std::memory_order_relaxed); }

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
    // Where the buttons differ by idiom, both sets, so a window turned to the other idiom can swap them.
    std::optional<std::pair<BitManager, BitManager>> tabletAndPhoneButtonBits;
    bool searchbarBookmark = false;
    BitManager topButtonBits;

    // Returns its argument unchanged.
    static QString nextSegueFrom(const QString& segue) { return segue; }

private:
    struct MadeCounter {
        static inline std::atomic<quint64> made{0};
        MadeCounter() { made.fetch_add(1, std::memory_order_relaxed); }
        MadeCounter(const MadeCounter&) { made.fetch_add(1, std::memory_order_relaxed); }
        MadeCounter& operator=(const MadeCounter&) = default;
    };
    MadeCounter counter_;
};

Q_DECLARE_METATYPE(ScreenDataPtr)

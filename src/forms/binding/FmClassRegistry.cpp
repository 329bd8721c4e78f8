/*
 * Keeps one process-wide table from class name to a factory that makes a new shared node, so that
 * form descriptions can name row and section classes as text. The table fills itself with the
 * built-in kinds on first use, and later registrations add to it or replace the entry of the same
 * name. Lookups share the lock and registrations take it alone; create only copies the factory
 * under the lock and runs it afterwards.
 */
#include "forms/binding/FmClassRegistry.h"

#include "forms/elements/FmAutoEntryElement.h"
#include "forms/elements/FmBadgeElement.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmCountdownElement.h"
#include "forms/elements/FmDateTimeElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmFloatElement.h"
#include "forms/elements/FmImageElement.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/elements/FmProgressElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/elements/FmRadioItemElement.h"
#include "forms/elements/FmRadioSection.h"
#include "forms/elements/FmSegmentedElement.h"
#include "forms/elements/FmSelectItemElement.h"
#include "forms/elements/FmTextElement.h"
#include "forms/model/FmDynamicDataSection.h"
#include "forms/model/FmEmptyListElement.h"
#include "forms/model/FmLoadingElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSortingSection.h"

#include <QReadWriteLock>

namespace {

struct Classes {
    QReadWriteLock lock;
    QHash<QString, FmClassRegistry::Factory> factories;

    // Fills the map without taking the lock: the table is still under construction, so no other
    // thread can reach it yet.
    Classes() {
        add<FmElement>();
        add<FmRootElement>();
        add<FmSection>();
        add<FmSortingSection>();
        add<FmDynamicDataSection>();
        add<FmLoadingElement>();
        add<FmEmptyListElement>();
        // The row kinds forms name in their descriptions.
        add<FmLabelElement>();
        add<FmTextElement>();
        add<FmBooleanElement>();
        add<FmButtonElement>();
        add<FmEntryElement>();
        add<FmDecimalElement>();
        add<FmFloatElement>();
        add<FmRadioElement>();
        add<FmRadioItemElement>();
        add<FmMultilineElement>();
        add<FmSelectSection>();
        add<FmRadioSection>();
        add<FmSelectItemElement>();
        add<FmAutoEntryElement>();
        add<FmBadgeElement>();
        add<FmDateTimeElement>();
        add<FmDateTimeInlineElement>();
        add<FmCountdownElement>();
        add<FmImageElement>();
        add<FmProgressElement>();
        add<FmSegmentedElement>();
    }
    // The key is the name in Qt's meta-object. A class that lacks its own Q_OBJECT inherits its
    // base's meta-object, so adding it here would replace the factory of the base.
    template <typename T> void add() {
        factories.insert(QString::fromLatin1(T::staticMetaObject.className()),
                         [] { return std::make_shared<T>(); });
    }
};

// A function-local static is built once, on first use, even when several threads arrive together.
// A registration made during static initialisation elsewhere therefore still finds the built-in
// kinds in place.
Classes& classes() {
    static Classes table;
    return table;
}

} // namespace

void FmClassRegistry::registerClass(const QString& className, Factory factory) {
    Classes& table = classes();
    QWriteLocker lock(&table.lock);
    table.factories.insert(className, std::move(factory));
}

bool FmClassRegistry::isRegistered(const QString& className) {
    Classes& table = classes();
    QReadLocker lock(&table.lock);
    return table.factories.contains(className);
}

// The factory is copied out so that it runs without the lock; a node whose constructor registers
// or creates other classes could otherwise block on it. An unknown name yields an empty function,
// which tests false and gives null.
std::shared_ptr<FmBindable> FmClassRegistry::create(const QString& className) {
    Factory factory;
    {
        Classes& table = classes();
        QReadLocker lock(&table.lock);
        factory = table.factories.value(className);
    }
    return factory ? factory() : nullptr;
}

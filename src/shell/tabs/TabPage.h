#pragma once

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class ViewController;

// One tab of a tab strip: its label, its position in the strip, the controller whose view it shows
// (owned) and whatever the strip's owner keeps with it.
class TabPage {
public:
    TabPage(ViewController* controller, const QString& title, quint64 index);
    ~TabPage();
    TabPage(const TabPage&) = delete;
    TabPage& operator=(const TabPage&) = delete;

    ViewController* tabpageController() const { return tabpageController_.data(); }

    QString title;
    // The position in the strip, kept current on every add and close.
    quint64 index = 0;
    QVariant tabData;

private:
    QPointer<ViewController> tabpageController_;
};

using TabPagePtr = std::shared_ptr<TabPage>;
Q_DECLARE_METATYPE(std::weak_ptr<TabPage>)

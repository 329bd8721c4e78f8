#pragma once

#include "FormWindowFixture.h"
#include "core/settings/Preferences.h"
#include "core/store/Bridge.h"
#include "forms/bridges/BridgeDataController.h"
#include "forms/bridges/BridgeScreenClasses.h"
#include "framework/factory/ScreenFactory.h"

#include <QCryptographicHash>
#include <QLineEdit>

// The application delegate as after launch: it has its settings object.
class LaunchedDelegate : public PellorinAppDelegate {
public:
    LaunchedDelegate() { currentPreferences_ = std::make_unique<Preferences>(); }
};

// The saved-bridges screen in a tablet window, with the bridge list as its data controller.
class BridgeScreenFixture : public FormWindowFixture {
protected:
    void SetUp() override {
        FormWindowFixture::SetUp();
        registerBridgeScreenClasses();
        Preferences::registerDefaults();
    }

    void openBridges(QSize size = kPad, Device::Idiom idiom = Device::Idiom::Pad) {
        openWindow(size, idiom);
        static_cast<BaseViewController*>(host)->screen =
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_BRIDGE"), nullptr);
        list = std::make_shared<BridgeDataController>();
        list->setViewController(host);
        host->dataController = list;
        list->loadData(nullptr);
    }

    static QString md5(const QString& text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    // A bridge saved in the store and loaded into the list.
    BridgePtr savedBridge(const QString& host, const QString& user = QStringLiteral("admin")) {
        BridgePtr bridge = Bridge::Add();
        bridge->setServer(host);
        bridge->setUserid(user);
        bridge->setPassword(md5(QStringLiteral("pw")));
        EXPECT_TRUE(bridge->Save());
        list->loadData(nullptr);
        return bridge;
    }

    qint64 indexOf(const BridgePtr& bridge) const {
        for (qsizetype i = 0; i < list->rows.size(); ++i)
            if (list->rows[i].value<BridgePtr>() == bridge)
                return i;
        return -1;
    }

    // The form's text field with that caption, as a screen reader finds it.
    static QLineEdit* field(ViewController* form, const QString& caption) {
        for (QLineEdit* edit : form->view()->findChildren<QLineEdit*>())
            if (edit->accessibleName() == caption && edit->isVisible())
                return edit;
        return nullptr;
    }

    LaunchedDelegate launched;
    std::shared_ptr<BridgeDataController> list;
};

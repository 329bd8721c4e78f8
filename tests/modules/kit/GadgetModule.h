#pragma once

// A made-up module on the kit: two columns, one default, two checks and a two-call log-on.
#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/FormsClasses.h"
#include "forms/modules/SavedConnectionForm.h"
#include "forms/modules/SavedConnectionList.h"
#include "framework/registry/ClassRegistry.h"
#include "support/ModuleFixture.h"

namespace gadget {

constexpr qint64 kType = 42;
inline const QString kTokenType = QStringLiteral("Gadget.Token");

// The first call: the record's server and the hub the link two screens up holds, as a log-on that
// needs the bridge above the list reads it.
inline void prepare(const Server& server, const ParentPtr& link, QObject* delegate,
                    BridgeResponseHandler handler) {
    const ParentPtr above = link ? link->parent.lock() : nullptr;
    QVariantList parameters{server.server(), above ? above->data.toString() : QString()};
    BridgeCaller::InvokeSingle(kTokenType, QStringLiteral("Prepare"), parameters, delegate,
                               std::move(handler), QVariant(), false);
}

// The second: the user and the session token.
inline void getToken(const Server& server, QObject* delegate, BridgeResponseHandler handler) {
    QVariantList parameters{server.user(), BridgeCaller::Token()};
    BridgeCaller::InvokeSingle(kTokenType, QStringLiteral("GetToken"), parameters, delegate,
                               std::move(handler), QVariant(), false);
}

inline const SavedConnectionTable& connections() {
    static const SavedConnectionTable table{
        .serverType = kType,
        .image = "gadget",
        .columns = {{LocalizedStrings::Name, "name"},
                    {LocalizedStrings::SSL, "ssl", 60, SavedConnectionTable::yesNo}},
        .defaults = {{"port", 4242}},
        .checks = {{"name", LocalizedStrings::NameInvalid}, {"port", LocalizedStrings::PortInvalid, true}},
        .duplicateText = LocalizedStrings::DuplicateServer,
        .logon = {&prepare, &getToken}};
    return table;
}

// The same list for a module that wants the connection token gone before an add and a log-on, and an
// unset SSL flag off before an edit.
inline const SavedConnectionTable& connectionsWithoutToken() {
    static const SavedConnectionTable table = [] {
        SavedConnectionTable copy = connections();
        copy.clearsAppToken = true;
        copy.beforeEdit = [](Server& record) {
            if (record.primitiveValue(QStringLiteral("ssl")).isNull())
                record.setSsl(false);
        };
        return copy;
    }();
    return table;
}

inline const SavedConnectionFormTable& form() {
    using Kind = SavedConnectionFormTable::Kind;
    static const SavedConnectionFormTable table{
        .controller = "GadgetDetailViewController",
        .title = [] { return QStringLiteral("Gadget %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"},
                     {LocalizedStrings::Port, "port", Kind::Number},
                     {LocalizedStrings::SSL, "ssl", Kind::Switch}},
        .login = {{LocalizedStrings::User, "user"},
                  {LocalizedStrings::Password, "password", Kind::Secret},
                  {[] { return QStringLiteral("Vault"); }, "database", Kind::Secret}},
        .popupSize = {600, 430},
        .secrets = {"password", "database"},
        .defaults = {{"port", 4242}}};
    return table;
}

} // namespace gadget

class GadgetDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit GadgetDataController(QObject* parent = nullptr)
        : SavedConnectionList(gadget::connections(), parent) {}
};

class GadgetDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit GadgetDetailViewController(QObject* parent = nullptr)
        : SavedConnectionForm(gadget::form(), parent) {}
    static FmRootElementPtr createForm() { return formFor(gadget::form()); }
};

inline void registerGadgetModule() {
    ClassRegistry::registerClass<GadgetDataController>();
    registerFormClass<GadgetDetailViewController>();
}

class KitFixture : public ModuleFixture {
protected:
    void registerModule() override { registerGadgetModule(); }
};

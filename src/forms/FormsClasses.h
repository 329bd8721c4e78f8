#pragma once

#include "forms/detail/QuickDetailViewController.h"
#include "framework/registry/ClassRegistry.h"
#include "shell/presentation/DetailFormRegistry.h"

#include <QVariant>

// Registers the form controllers with the class registry and tells the shell how a controller is made
// for a built form, so that ShowDetail reaches the forms by class name. Called once at start-up.
void registerForms();

// Registers a form class (a QuickDetailViewController subclass) by its class name: the controller for
// the class registry and its class operations for the shell. A class that keeps the base's
// createFormWithTitle is built with createForm whatever the title; one with a static
// createFormForRow(row, opener) is built with it.
template <typename Form> void registerFormClass() {
    static_assert(std::is_base_of_v<QuickDetailViewController, Form>);
    ClassRegistry::registerClass<Form>();
    DetailFormRegistry::FormClass operations;
    operations.createForm = [] { return QVariant::fromValue(Form::createForm()); };
    if (&Form::createFormWithTitle != &QuickDetailViewController::createFormWithTitle)
        operations.createFormWithTitle = [](const QString& title) {
            return QVariant::fromValue(Form::createFormWithTitle(title));
        };
    if constexpr (requires(const QVariant& row, QObject* opener) { Form::createFormForRow(row, opener); })
        operations.createFormForRow = [](const QVariant& row, QObject* opener) {
            return QVariant::fromValue(Form::createFormForRow(row, opener));
        };
    DetailFormRegistry::registerFormClass(QString::fromLatin1(Form::staticMetaObject.className()),
                                          std::move(operations));
}

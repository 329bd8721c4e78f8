#pragma once

#include "forms/model/FmElement.h"

#include <QString>
#include <QVariantList>

// The rows of the application's own forms, each made as the toolkit makes a row from a title and no
// value, then given its binding and the traits it needs.
class FormRows {
public:
    FormRows() = delete;

    // A text row without autocorrection.
    static FmElementPtr entry(const QString& title, const QString& bind);
    // A text row that hides what is typed.
    static FmElementPtr secret(const QString& title, const QString& bind);
    // A whole-number row without autocorrection.
    static FmElementPtr number(const QString& title, const QString& bind);
    static FmElementPtr toggle(const QString& title, const QString& bind, bool on);
    static FmElementPtr choice(const QString& title, const QString& bind, const QStringList& items);
    static FmElementPtr choice(const QString& title, const QString& bind, const QVariantList& items);
    static FmElementPtr label(const QString& title);
    static FmElementPtr button(const QString& title, const QString& controllerAction);
};

#pragma once

#include "shell/controls/BButton.h"
#include "shell/keyboard/SqlKeyboardFactory.h"
#include "shell/keyboard/SqlKeyboardProtocol.h"
#include "shell/theme/Theme.h"

#include <QHBoxLayout>
#include <QList>
#include <QStringList>
#include <QWidget>

// Stands in for the query layer's SQL key strip in the shell's tests: a 200-point strip in the toolbar
// colour with a few named keys that report their keyword to the accessory that made it.
class SqlKeyStripDouble : public QWidget {
public:
    explicit SqlKeyStripDouble(SqlKeyboardProtocol* parent) {
        setObjectName(QStringLiteral("sqlKeyboard"));
        setAccessibleName(QStringLiteral("SQL keywords"));
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::current()->toolbarColor());
        setPalette(palette);
        auto* layout = new QHBoxLayout(this);
        for (const QString& keyword :
             {QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("ORDER BY")}) {
            auto* key = new BButton(keyword, this);
            key->setAccessibleName(keyword);
            key->setFocusPolicy(Qt::NoFocus);
            QObject::connect(key, &BButton::clicked, this,
                             [parent, keyword] { parent->clickedSql(keyword); });
            layout->addWidget(key);
            keys.append(key);
        }
    }
    QSize sizeHint() const override { return QSize(320, 200); }

    // Makes the accessories of the test use the double.
    static void install() {
        SqlKeyboardFactory::setMaker(
            [](SqlKeyboardProtocol* parent) { return new SqlKeyStripDouble(parent); });
    }
    // The double while it lives, no strip afterwards.
    struct Installed {
        Installed() { install(); }
        ~Installed() { SqlKeyboardFactory::setMaker(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

    QList<BButton*> keys;
};

#pragma once

#include <QObject>

// The simulated status bar: there is none on the desktop, but screens still ask and set it.
class StatusBarState : public QObject {
    Q_OBJECT
public:
    enum class Style { Default, LightContent };

    static StatusBarState& shared();

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden, bool animated = false);
    Style style() const { return style_; }
    void setStyle(Style style, bool animated = false);

signals:
    void changed();

private:
    StatusBarState() = default;

    bool hidden_ = false;
    Style style_ = Style::Default;
};

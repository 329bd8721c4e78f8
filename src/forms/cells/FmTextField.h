#pragma once

#include <QLineEdit>

// The text field of entry rows. With a prefix or a suffix it shows prefix, text and suffix as one line
// while it is not being edited (cut at the end when too long); while editing, and without either, it
// shows the text alone.
class FmTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit FmTextField(QWidget* parent = nullptr);

    QString prefix() const { return prefix_; }
    void setPrefix(const QString& prefix);
    QString suffix() const { return suffix_; }
    void setSuffix(const QString& suffix);
    // What the field shows when not editing.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsAffixes() const;

    QString prefix_;
    QString suffix_;
};

#pragma once

#include <QColor>
#include <QLineEdit>
#include <functional>

// A line edit that, after each edit by the user, asks for the rest of a suggestion for what was typed
// and shows it after the text in a colour of its own. The suggestion is not part of the text until
// its owner takes it.
class AutocompleteTextField : public QLineEdit {
    Q_OBJECT
public:
    // Given the typed text, the rest of the suggestion (empty for none).
    using CompletionSource = std::function<QString(const QString& prefix)>;

    explicit AutocompleteTextField(QWidget* parent = nullptr);

    void setCompletionSource(CompletionSource source) { source_ = std::move(source); }
    void setAutocompleteTextColor(const QColor& color);
    QColor autocompleteTextColor() const { return completionColor_; }
    // The rest shown after the text now.
    QString completion() const { return completion_; }
    void clearCompletion();
    // Asks for the suggestion of the current text again.
    void refreshCompletion();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompletionSource source_;
    QColor completionColor_ = Qt::gray;
    QString completion_;
};

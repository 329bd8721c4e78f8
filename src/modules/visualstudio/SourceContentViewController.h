#pragma once

#include "modules/visualstudio/SourceColouring.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "platform/text/ExactPlainText.h"
#include "platform/ui/KeyboardFollower.h"
#include "platform/ui/ViewController.h"
#include "shell/keyboard/SarvikKeyboardControlsDelegate.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCharFormat>

class SarvikKeyboardControls;

// One source file of the solution (or a decompiled type) as editable text in a tab of the workspace,
// coloured by the rules the PC sent with it. The page never saves: the workspace's Save sends its text.
class SourceContentViewController : public ViewController, public SarvikKeyboardControlsDelegate {
    Q_OBJECT
public:
    // Marks a page that shows a decompiled type rather than a file of the solution.
    static inline const QString Decompiled = QStringLiteral("DECOMPILED");

    explicit SourceContentViewController(QObject* parent = nullptr);
    ~SourceContentViewController() override;

    // The controls; null before the view loads.
    QPlainTextEdit* source() const { return source_.data(); }
    QScrollArea* scrollView() const { return scrollView_.data(); }

    QString sourceId;
    QString sourceFile;
    SyntaxHighlight syntax;
    // Not owned: the workspace that holds the tab.
    QPointer<QObject> visualStudioViewController;

    // The text as received with the user's edits: untouched lines keep their characters and line ends.
    QString text() const;
    void setText(const QString& text);
    // The size of the page's scrolled content.
    void setContentSize(const QSize& size);
    QSize contentSize() const;

    // Colours the whole text, then jumps once to the syntax's line when it names one.
    void keywordHighlight();
    // Selects that zero-based line and puts the caret in the text.
    void gotoLine(quint64 line);
    // How many times the text has been coloured; the page colours on demand only.
    int colourings() const { return colourings_; }

    void keyboardControlsDonePressed(SarvikKeyboardControls* controls) override;
    void keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                             QWidget* activeTextField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text ends above the keyboard's accessory bar while the bar is up at the page's bottom edge.
    void makeRoomForKeyboard(const KeyboardNotification& notification, bool willShow);
    void fitContent();
    void colourLine(QTextBlock block);
    void colourShownLines();

    QSize requestedContentSize_;
    QPointer<QScrollArea> scrollView_;
    QPointer<QWidget> content_;
    QPointer<QPlainTextEdit> source_;
    QPointer<SarvikKeyboardControls> keyboardControls_;
    int colourings_ = 0;
    // The last colouring's stretches, the text revision they fit and the mark of the lines given them.
    QList<SourceColouring::Span> spans_;
    int spansRevision_ = -1;
    int spansGeneration_ = 0;
    QTextCharFormat formats_[2];
    // The text last put in, as the document reads it, until the first colouring after it.
    QString givenText_;
    int givenRevision_ = -1;
    // The text as given, each line with the end it came with, following the user's edits.
    QPointer<ExactPlainText> exactText_;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           makeRoomForKeyboard(notification, willShow);
                                       }};
};

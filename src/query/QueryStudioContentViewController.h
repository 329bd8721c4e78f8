#pragma once

#include "platform/ui/KeyboardFollower.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewController.h"
#include "shell/controls/BButton.h"
#include "shell/keyboard/SarvikKeyboardControls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSize>

class ExactPlainText;
class QueryStudioViewController;

// The page of one query tab: the SQL text, the non-query and asynchronous switches, Execute, Clear,
// Table and Back, and the reply's message. The query view alone is chained by the page's keyboard
// accessory, which offers the SQL key strip while it is edited.
class QueryStudioContentViewController : public ViewController, public SarvikKeyboardControlsDelegate {
    Q_OBJECT
public:
    // The studio is not owned; it owns the page.
    explicit QueryStudioContentViewController(QueryStudioViewController* studio);
    ~QueryStudioContentViewController() override;

    QueryStudioViewController* queryStudioViewController() const { return studio_.data(); }

    // The controls; null before the view loads.
    QPlainTextEdit* query() const { return query_.data(); }
    QPlainTextEdit* result() const { return result_.data(); }
    Switch* nonQuery() const { return nonQuery_.data(); }
    Switch* async() const { return async_.data(); }
    QLabel* labelNonQuery() const { return labelNonQuery_.data(); }
    QLabel* labelAsyc() const { return labelAsyc_.data(); }
    QLabel* labelResult() const { return labelResult_.data(); }
    BButton* executeButton() const { return executeButton_.data(); }
    BButton* clearButton() const { return clearButton_.data(); }
    BButton* tableButton() const { return tableButton_.data(); }
    BButton* backButton() const { return backButton_.data(); }
    QScrollArea* scrollView() const { return scrollView_.data(); }
    SarvikKeyboardControls* keyboardControls() const { return keyboardControls_.data(); }

    // The query exactly as typed or opened: no space or line end rewritten.
    QString queryText() const;
    // Taken as the unedited text, as a file or a script hands it over.
    void setQueryText(const QString& text);
    void setResultText(const QString& text);
    // The file the text was read from when it is not all of what the file holds (a byte that is no text,
    // half a surrogate pair), and what the user was told at opening; saving over that file asks first.
    QString inexactSourcePath;
    QString inexactReading;
    bool isNonQuery() const;
    bool isAsync() const;
    // The size of the page's scrolled content.
    void setContentSize(const QSize& size);
    QSize contentSize() const;
    // Scrolls the result view into sight when none of it is visible.
    void scrollResultIntoView();

    void ExecuteButtonTouch();
    void ClearButtonTouch();
    void TableButtonTouch();
    void BackButtonTouch();
    // The query view took the focus: it is the accessory's active field, on the bar with the SQL button.
    void textViewDidBeginEditing(QWidget* textView);

    void keyboardControlsDonePressed(SarvikKeyboardControls* controls) override;
    void keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                             QWidget* activeTextField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The query gives up the keyboard to the button pressed; never to nothing (a reader's press leaves it
    // in the query).
    void giveUpKeyboardTo(QWidget* pressed);
    // The asked size, narrowed to the room the scroll view has.
    void fitContent();
    // The page ends above the keyboard's bar and strip while its query has them.
    void makeRoomForKeyboard(const KeyboardNotification& notification, bool willShow);

    QSize requestedContentSize_;
    QPointer<QueryStudioViewController> studio_;
    QPointer<QScrollArea> scrollView_;
    QPointer<QWidget> content_;
    QPointer<QPlainTextEdit> query_;
    QPointer<ExactPlainText> queryExact_;
    QPointer<QPlainTextEdit> result_;
    QPointer<Switch> nonQuery_;
    QPointer<Switch> async_;
    QPointer<QLabel> labelNonQuery_;
    QPointer<QLabel> labelAsyc_;
    QPointer<QLabel> labelResult_;
    QPointer<QWidget> executeBar_;
    QPointer<QWidget> resultBar_;
    QPointer<BButton> executeButton_;
    QPointer<BButton> clearButton_;
    QPointer<BButton> tableButton_;
    QPointer<BButton> backButton_;
    QPointer<SarvikKeyboardControls> keyboardControls_;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           makeRoomForKeyboard(notification, willShow);
                                       }};
};

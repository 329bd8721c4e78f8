#pragma once

#include "platform/ui/ViewController.h"
#include "shell/web/FilePreviewKind.h"

#include <QPointer>
#include <QUrl>

class BaseViewController;

// The preview of one local file or cloud document, pushed on the caller's navigation stack: text, pages,
// images and PDF documents show here; a file of any other type opens with the desktop's program for it
// instead (a preview is pushed then only to say that no program could open it). Links on a previewed
// page open only when they are web or mail addresses.
class VantelPreviewController : public ViewController {
    Q_OBJECT
public:
    // A text file beyond this many bytes shows its start only.
    static constexpr qint64 TextLimit = 8 * 1024 * 1024;

    explicit VantelPreviewController(const QUrl& file, QObject* parent = nullptr);
    ~VantelPreviewController() override;

    // The one item shown: a file address, or "qrc:" for one of the application's resources.
    QUrl url;

    int numberOfPreviewItems() const { return 1; }
    QUrl previewItemAtIndex(int index) const;

    // Sets the screen's flag that restores its toolbar on return, makes the preview, and pushes it on the
    // screen's navigation stack when it has one. Always returns the preview: the pushed one belongs to
    // the stack, one that was not pushed to the screen (to the caller when there is no screen).
    static VantelPreviewController* createPreviewController(const QUrl& url,
                                                            BaseViewController* viewController);
    // A file path (cloud false), or a cloud document's name: that is fetched first under the screen's
    // progress overlay, and the preview is pushed once it is there. Returns at once.
    static VantelPreviewController* createPreviewController(const QString& name, bool cloud,
                                                            BaseViewController* viewController);

    FilePreviewKind kind() const { return kind_; }
    // What shows the file: a text view, a page, an image view, a PDF view, or a message label.
    QWidget* contentView() const { return content_.data(); }
    // True once the file's content (or the message why not) is in the view.
    bool isContentLoaded() const { return loaded_; }

    bool prefersStatusBarHidden() const;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

signals:
    void contentLoaded();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Pushes the preview, or hands a file of another type to the desktop; parents what is not pushed.
    static void present(VantelPreviewController* preview, BaseViewController* viewController);
    void applyStyle();
    void showMessage(const QString& message);
    void markLoaded();
    void loadText(const QString& path);
    void loadImage(const QString& path);
    void loadPdf(const QString& path);

    FilePreviewKind kind_ = FilePreviewKind::Other;
    QString message_;
    QPointer<QWidget> content_;
    bool loaded_ = false;
};

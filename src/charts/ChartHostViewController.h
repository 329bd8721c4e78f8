#pragma once

#include "platform/AlertViewDelegate.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/presentation/FileBrowserProtocol.h"

#include <QPointer>

class PlotItem;

// The chart screen with a toolbar: mail the chart as a picture, save it as a PNG file in the documents
// or the cloud (when the cloud is there), or go back. Every action shows its failure instead of
// throwing.
class ChartHostViewController : public BaseViewController,
                                public FileBrowserProtocol,
                                public AlertViewDelegate {
    Q_OBJECT
public:
    // The toolbar's buttons and the codes of the last one pressed.
    static constexpr quint32 MailButton = 9;
    static constexpr quint32 HomeButton = 12;
    static constexpr quint32 SaveButton = 31;
    static constexpr quint32 SendiCloudButton = 43;
    static constexpr quint64 MailClicked = 40;
    static constexpr quint64 SaveClicked = 31;
    static constexpr quint64 SendiCloudClicked = 43;
    // The example recipient the mail composer opens with.
    static const QString MailPlaceholderRecipient;

    Q_INVOKABLE explicit ChartHostViewController(QObject* parent = nullptr);
    ~ChartHostViewController() override;

    quint64 lastClickedButton = 0;
    QString lastSelectedFileName;

    PlotItem* plotItem() const { return plotItem_.data(); }
    // Takes the chart, hosts it and draws it.
    void setPlotItem(PlotItem* item);
    void renderChart();
    void orientationChanged() override;

    void initProperties() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Toolbar actions.
    Q_INVOKABLE void mail(QObject* sender);
    Q_INVOKABLE void save(QObject* sender);
    Q_INVOKABLE void sendicloud(QObject* sender);
    Q_INVOKABLE void home(QObject* sender);

    // The PNG of the chart as shown; empty when it is not drawn.
    QByteArray chartPng() const;

    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override;
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

private:
    void openSaveDialog(bool cloud);

    QPointer<PlotItem> plotItem_;
};

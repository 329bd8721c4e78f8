#pragma once

#include "core/bridge/BridgeResponse.h"
#include "core/containers/OrderedDictionary.h"
#include "framework/data/BaseDataController.h"

#include <QStringList>
#include <QVariantMap>

// The data controller of list and menu screens: loads a menu's tiles or one page of a bridge table,
// pages through it, resolves the call's parameters from ancestor screens and navigates to child screens.
class TableDataController : public BaseDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableDataController(QObject* parent = nullptr);

    // The owning screen controller as a grid screen; null once it is gone.
    GridViewControllerProtocol* mainGridViewController() const { return gridViewController(); }

    void loadData(const ParentPtr& parent) override;
    // One tile per screen id, in order: Menu = title, Image = image, Data = the definition.
    static QVariantList buildContentMenu(const QStringList& screenIds, const ParentPtr& parent);

    bool navigatePage(const QString& direction) override;
    void navigateToPageNumber(qint64 page);
    void loadPageData(const QVariantMap& properties) override;
    void initTablePickerData();
    void selectTable(qint64 index) override;

    // Page picker: one item per page of the shown table, titled "3/7".
    qint64 numberOfItemsInPickerView(QObject* picker) override;
    QString pickerViewTitleForItem(QObject* picker, qint64 item) override;
    void pickerViewDidSelectItem(QObject* picker, qint64 item) override;

    // The positional parameters of the list call, before the client puts the connection token first.
    virtual QVariantList getBridgeParameters();
    // Column name -> ancestor screen id; a value that cannot be found is left out.
    QVariantList buildParameters(const OrderedDictionary& parameters) const;

    Q_INVOKABLE virtual QString getTitle();
    GMGridDataPtr getGMGridData(qint64 index) override;
    // The image of this screen's tiles: a child menu's image when the rows open a menu.
    virtual QString getImage();

    // Opens the child screen of the selected row, or runs the child definition's select operation.
    Q_INVOKABLE virtual void tapOnDisclosure(qint64 index);
    // Runs the definition's toolbar operation with the button.
    void toolbarAction(QObject* button);

    // Pops the screen controller back to its module's home screen, or the first screen.
    static void gotoHome(GridViewControllerProtocol* viewController);
    Q_INVOKABLE virtual void homeTouched(QObject* button);

    // ---- search on the device ----
    // Starts a search: the rows the predicate keeps, in order, are shown; the text is not used.
    void filterRows(const QString& text, RowPredicate block);
    Q_INVOKABLE virtual void searchData(const QString& text);
    // A result row matches when one of its text or number cells contains the text, ignoring case and
    // diacritics.
    static RowPredicate getTableSearchBlock(const QString& text);
    // A tile matches when its text contains the text, ignoring case and diacritics.
    static RowPredicate getMenuSearchBlock(const QString& text);
    // True when haystack contains needle, ignoring case and diacritics.
    static bool containsFolded(const QString& haystack, const QString& needle);

    // ---- tile lists ----
    // One tile per text, in order, all with that image.
    static QVariantList buildContentMenu(const QStringList& texts, const QString& image);
    // Text i with image i; images must be at least as many as the texts.
    static QVariantList buildContentMenuWithImage(const QStringList& texts, const QStringList& images);

    // ---- shared toolbar hooks ----
    Q_INVOKABLE virtual void addTouched(QObject* button);
    Q_INVOKABLE virtual void editTouched(QObject* button);
    Q_INVOKABLE virtual void removeTouched(QObject* button);
    Q_INVOKABLE virtual void searchTouched(QObject* button);
    Q_INVOKABLE virtual void startTouched(QObject* button);
    Q_INVOKABLE virtual void stopTouched(QObject* button);
    Q_INVOKABLE virtual void pauseTouched(QObject* button);
    Q_INVOKABLE virtual void restartTouched(QObject* button);
    Q_INVOKABLE virtual void suspendTouched(QObject* button);
    Q_INVOKABLE virtual void detailTouched(QObject* button);
    Q_INVOKABLE virtual void addeditdeleteTouched(QObject* button);
    // Mails every table of the kept reply as one CSV attachment; built on the pool.
    Q_INVOKABLE virtual void mailTouched(QObject* button);
    Q_INVOKABLE virtual void shareTouched(QObject* button);
    Q_INVOKABLE virtual void expandcollapseTouched(QObject* button);
    // Tiles per line: a menu of 1 to 4.
    Q_INVOKABLE virtual void columnsTouched(QObject* button);
    Q_INVOKABLE virtual void orderTouched(QObject* button);
    // Buttons 4 and 5: they record no button.
    Q_INVOKABLE void refresh(QObject* button);
    Q_INVOKABLE void query(QObject* button);

    // True when a row is selected; else "Please select a Row." and false.
    bool isRowSelected();
    Q_INVOKABLE virtual void editRow();
    // Asks "Delete Record?" (tag 3) when a row is selected and the controller allows it.
    void confirmDelete();
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    void columnsHandler(quint64 count);
    Q_INVOKABLE void refreshGrid();
    Q_INVOKABLE void refreshView();

private:
    void pageReplyReceived(const BridgeResponsePtr& reply, quint64 requestToken);
    qint64 pageSize() const;

    // Numbers the page requests: only the reply to the latest one is shown.
    quint64 pageRequestToken_ = 0;

    // getImage builds the child screen's definition; every row and tile asks, so the answer is kept
    // for the table it was given for.
    struct ImageChoice {
        bool valid = false;
        std::weak_ptr<ScreenData> screen;
        QString childscreen;
        bool forTable = false;
        std::weak_ptr<ResponseTable> table;
        QString image;
    };
    ImageChoice imageChoice_;
};

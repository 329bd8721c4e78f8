#pragma once

#include "core/files/FileInfo.h"
#include "modules/visualstudio/BuildOutputView.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSizeF>
#include <QVariant>
#include <functional>

class ListSelectViewController;
class NavigationViewController;
class ViewController;
class VisualStudioViewController;

// The workspace's commands on the solution on the PC: open, create and close it, add projects, items and
// references, choose the build configuration, read the error list and open a test assembly; the build
// with its Build tab; and the answers of the file dialogs they open. Every call carries the connection
// token first and acts only on a successful reply.
class VisualStudioCommands : public QObject {
    Q_OBJECT
public:
    explicit VisualStudioCommands(VisualStudioViewController* workspace);

    // The unit-test page of a test assembly; until one is set the command only finds an open tab.
    using UnitTestPageMaker = std::function<ViewController*(const FileInfoPtr& assembly)>;
    static void setUnitTestPageMaker(UnitTestPageMaker maker);

    // The pick list shown last: the list, and on a tablet the navigation stack of its popup.
    QPointer<ListSelectViewController> selector;
    QPointer<NavigationViewController> selectorController;
    // The list being looked at: the top of the popup's stack on a tablet, of the workspace's on a phone.
    ListSelectViewController* visibleList() const;

    // ---- the menus' dialogs ----
    void openSolutionDialog();
    void newSolutionDialog();
    void newProjectCommand();
    void newItemCommand();
    void existingProjectDialog();
    void existingItemDialog();
    void unitTestDialog();
    // The answer of a dialog opened here, by its type tag; false for a tag that is no command's.
    bool fileBrowseCompleted(const FileInfoPtr& file, QObject* sender);

    // ---- solution, project and reference ----
    void openSolution(const FileInfoPtr& file);
    void newSolution(const FileInfoPtr& file);
    void closeSolution();
    void showTemplate(const QString& tag);
    void existingProject(const FileInfoPtr& file);
    void existingItem(const FileInfoPtr& file);
    void showAddReference();
    void showAddReferenceSolution();
    void showAddGAC();
    void addReference(const QString& path, const QString& projectId, QObject* delegate);

    // ---- configuration, errors, unit tests ----
    void showBuildConfig();
    void activateBuildConfig(const QString& config, const QString& platform);
    void showErrorList();
    void openErrorFile(const QVariant& row);
    void showUnitTest(const FileInfoPtr& assembly);

    // ---- build ----
    // Builds, rebuilds or cleans the solution or the project in the explorer; the PC posts its output
    // to the listener, which writes it into the Build tab.
    void build(bool wholeSolution, const QString& action);
    // Makes the Build tab's page when it has none and empties its text.
    void setupBuildView();
    QPointer<ViewController> buildViewController;
    QPointer<BuildOutputView> buildStatus;

    // ---- pick lists, also the object browser's ----
    // The parameters as texts; a missing one goes as an empty text, never as null.
    static QVariantList texts(const QStringList& values);
    // Shows a command's list: the first in a popup of that size on a tablet, pushed on a phone; a later
    // one on the popup's stack.
    void showList(ListSelectViewController* list, QSizeF tabletSize, bool first);
    ListSelectViewController* makeList(const QString& screenId, const QString& title, const QString& image);
    // A picked row's column, read with the columns of the visible list.
    QString pickedColumn(const QVariant& row, const QString& column) const;

private:
    void reloadExplorer();
    void requestBuild(const QString& itemId, const QString& action, const QList<QHostAddress>& pc);
    // A picked row's column as the PC sent it.
    QVariant pickedValue(const QVariant& row, const QString& column) const;

    QPointer<VisualStudioViewController> workspace_;
};

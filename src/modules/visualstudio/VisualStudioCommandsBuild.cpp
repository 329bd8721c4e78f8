// Build, Rebuild and Clean: the Build tab, the listener the PC posts its output to, and the call.
#include "core/bridge/BridgeEndpoints.h"
#include "core/messages/MessageHelper.h"
#include "forms/modules/ModuleAction.h"
#include "modules/visualstudio/BuildOutputView.h"
#include "modules/visualstudio/BuildStatusListener.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/ui/ViewController.h"
#include "shell/tabs/MultiTabView.h"

#include <QHostInfo>
#include <QUrl>

namespace {

const QString kBuildService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");
// build() registers the handler under this path and requestBuild() finds it again by the same path
// to form the URL, so both must go on using this constant.
const QString kBuildStatusPath = QStringLiteral("/buildstatus");

// The page of the Build tab: the PC's output, read-only.
class BuildOutputViewController : public ViewController {
public:
    explicit BuildOutputViewController(QObject* parent = nullptr) : ViewController(parent) {}
    BuildOutputView* text() const { return text_.data(); }

protected:
    void loadView() override {
        auto* text = new BuildOutputView;
        text->setAccessibleName(QStringLiteral("Build output"));
        text_ = text;
        setView(text);
    }

private:
    QPointer<BuildOutputView> text_;
};

} // namespace

// The page is kept in a QPointer, so one destroyed meanwhile reads as null here and a fresh page
// is made. A page that still exists is reused and its text restarted.
void VisualStudioCommands::setupBuildView() {
    if (!buildViewController) {
        auto* page = new BuildOutputViewController;
        // Asks for the view before text() is read, because text_ is filled in loadView() and
        // buildStatus would otherwise stay null.
        page->view();
        buildViewController = page;
        buildStatus = page->text();
    }
    if (buildStatus)
        buildStatus->restart();
}

// Works in a fixed order: register the handler, start the listener, empty and show the tab, allow
// the PC's addresses, then send the request. The PC may post as soon as it has the request, so
// everything that receives must stand before it. Does nothing when the workspace has no solution.
void VisualStudioCommands::build(bool wholeSolution, const QString& action) {
    if (!workspace_ || !workspace_->solution)
        return;
    try {
        // Stays empty for the whole solution; otherwise it is the Id of the selected row, or of
        // the row the level was opened from when none is selected.
        QString itemId;
        if (!wholeSolution) {
            const VisualStudioExplorerDataController* level = workspace_->currentExplorer();
            itemId = level ? level->getSelectedId() : QString();
        }
        // The listener is a singleton and can still hold these handlers when this object is gone;
        // the guard then turns a late post into nothing.
        const QPointer<VisualStudioCommands> self(this);
        // The latest build's handler replaces the one before.
        Listener* listener = Listener::singleton();
        const RequestHandlerPtr handler =
            listener->addRequestHandler(kBuildStatusPath, [self](const QString& text) {
                if (self && self->buildStatus)
                    self->buildStatus->showOutput(text);
            });
        // A post that cannot be shown as sent is told in the tab.
        handler->troubleTold = [self](RequestHandler::Trouble trouble) {
            if (!self || !self->buildStatus)
                return;
            switch (trouble) {
            case RequestHandler::Trouble::NotUtf8:
                self->buildStatus->tellInvalidBytes();
                break;
            case RequestHandler::Trouble::TooLarge:
                self->buildStatus->tellTooLarge(Listener::MaxBodySize);
                break;
            case RequestHandler::Trouble::TurnedAway:
                self->buildStatus->tellTurnedAway();
                break;
            case RequestHandler::Trouble::TooSlow:
                self->buildStatus->tellTooSlow(Listener::singleton()->minimumRate());
                break;
            // The timeout is cut to whole seconds for the message: 2500 ms is passed on as 2.
            case RequestHandler::Trouble::Stalled:
                self->buildStatus->tellStalled(
                    std::chrono::duration_cast<std::chrono::seconds>(Listener::singleton()->timeout())
                        .count());
                break;
            case RequestHandler::Trouble::Ended:
                self->buildStatus->tellEnded();
                break;
            case RequestHandler::Trouble::Malformed:
                self->buildStatus->tellMalformed();
                break;
            }
        };
        listener->start();
        // Has to come before the connect below, which needs buildStatus; the unique connection
        // keeps a second build on the same view from telling a refused peer twice.
        setupBuildView();
        // A post from another address than the PC's (behind NAT, or from another interface) is told.
        if (buildStatus)
            connect(listener, &Listener::peerRefused, buildStatus.data(), &BuildOutputView::tellRefusedPeer,
                    Qt::UniqueConnection);
        if (MultiTabView* tabs = workspace_->multiTab()) {
            const QList<TabPagePtr>& pages = tabs->tabPages();
            qsizetype shown = -1;
            // Finds the page's tab by its controller; shown stays -1 if it has none, for instance
            // on the first build, and the page is then added.
            for (qsizetype index = 0; index < pages.size() && shown < 0; ++index)
                if (pages[index]->tabpageController() == buildViewController.data())
                    shown = index;
            if (shown >= 0)
                tabs->selectTab(shown);
            else
                tabs->addPage(buildViewController, QStringLiteral("Build"));
        }
        workspace_->hideExplorer();
        // Only the PC may post into the tab, and the URL names the address that reaches it.
        const QString host = QUrl(BridgeEndpoints::single()).host();
        QHostAddress literal;
        // A numeric address parses here and the request goes at once. A host name does not and
        // needs the lookup below, which answers later, after build() has returned.
        if (literal.setAddress(host)) {
            listener->setAllowedPeers({literal});
            requestBuild(itemId, action, {literal});
            return;
        }
        QHostInfo::lookupHost(host, this, [self, itemId, action](const QHostInfo& info) {
            if (!self)
                return;
            Listener::singleton()->setAllowedPeers(info.addresses());
            self->requestBuild(itemId, action, info.addresses());
        });
    } catch (const std::exception& exception) {
        MessageHelper::ShowException(exception);
    }
}

void VisualStudioCommands::requestBuild(const QString& itemId, const QString& action,
                                        const QList<QHostAddress>& pc) {
    // The first of the PC's addresses that has an IPv4 form; without one the URL says "error".
    QHostAddress reached;
    // With an IPv6 address first and an IPv4 one second, the second is taken. An IPv6 address that
    // merely maps an IPv4 one counts too, as toIPv4Address() accepts it.
    for (const QHostAddress& address : pc) {
        bool isIPv4 = false;
        address.toIPv4Address(&isIPv4);
        if (isIPv4) {
            reached = address;
            break;
        }
    }
    const RequestHandlerPtr handler = Listener::singleton()->requestHandler(kBuildStatusPath);
    const QString url = handler ? handler->getUrl(reached) : QString();
    ModuleAction::callForText(kBuildService, QStringLiteral("Build"), texts({itemId, url, action}),
                              workspace_, this,
                              [](const QString& text) { MessageHelper::ShowMessage(text, false); });
}

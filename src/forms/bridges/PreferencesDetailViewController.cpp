/*
 * Builds the settings form and moves its values to and from the one Preferences object held by the
 * application delegate. The rows' binds name the keys that Save looks up in its map, so the two
 * must change together. Save checks the numbers, writes the settings, sets the language override,
 * reloads the theme and then restyles the open screens, in that order. Restoring defaults works on
 * the same shared object and rebinds the form to it. The debug log is mailed from here too, and
 * its deletion waits for the mail result.
 */
#include "forms/bridges/PreferencesDetailViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/debug/DebugHelper.h"
#include "core/helpers/DeviceHelper.h"
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/settings/Preferences.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/theme/Theme.h"

#include <limits>
#include <optional>

namespace {

const QStringList kBackgrounds{"TinyGrid", "WhiteCarbonFiber", "DiamondUpholstery", "FabricPlaid",
                               "Noisy",    "SubtleStripes",    "TexturedPaper",     "WhiteBrickWall"};
// Used as it stands for the image theme; createForm puts "White" before it for the bar theme.
const QStringList kThemes{"DarkGrey", "LightGrey",  "Blue",      "Red",    "RubyRed",
                          "Green",    "NeonPurple", "MossGreen", "Purple", "Magenta",
                          "Teal",     "Lime",       "Brown",     "Pink",   "Orange"};
const QString kAppleLanguages = QStringLiteral("AppleLanguages");

// A whole number from a bound value; a number too large for an int is clamped, not wrapped. Nothing for
// an unset value or text that is not a number.
std::optional<qint64> wholeNumber(const QVariant& value) {
    // A fraction is cut off, so 2.7 gives 2. Text such as "abc" or an empty string gives nothing,
    // which Save treats as invalid data.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The clamp comes before the cast because converting a double beyond the target's range is
    // undefined. 3000000000 becomes 2147483647, which as a port still fails Save's range check.
    constexpr double largest = std::numeric_limits<int>::max();
    constexpr double smallest = std::numeric_limits<int>::min();
    return static_cast<qint64>(std::clamp(number, smallest, largest));
}

// A key absent from the map reads as false, so a switch whose bind and key no longer match would
// be saved as off.
bool flag(const QVariantMap& values, const char* key) {
    return values.value(QString::fromLatin1(key)).toBool();
}

} // namespace

PreferencesDetailViewController::PreferencesDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

// Null when there is no delegate or it holds no settings; callers have to test the result.
Preferences* PreferencesDetailViewController::preferences() const {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    return delegate ? delegate->currentPreferences() : nullptr;
}

FmRootElementPtr PreferencesDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::Preferences());
    root->setControllerName(QStringLiteral("PreferencesDetailViewController"));

    // Sixteen choices: "White" first, then the fifteen shared themes.
    QStringList barThemes{QStringLiteral("White")};
    barThemes.append(kThemes);
    auto style = std::make_shared<FmSection>(LocalizedStrings::Style());
    style->addElement(FormRows::choice(LocalizedStrings::Background(),
                                       QStringLiteral("selectedItem:background"), kBackgrounds));
    style->addElement(
        FormRows::choice(LocalizedStrings::ImageTheme(), QStringLiteral("selectedItem:imagetheme"), kThemes));
    style->addElement(
        FormRows::choice(LocalizedStrings::BarTheme(), QStringLiteral("selectedItem:bartheme"), barThemes));
    style->addElement(FormRows::number(LocalizedStrings::Tiles(), QStringLiteral("numberValue:tiles")));
    style->addElement(FormRows::number(LocalizedStrings::Rows(), QStringLiteral("numberValue:rows")));
    style->addElement(
        FormRows::toggle(LocalizedStrings::AutofitFont(), QStringLiteral("boolValue:autofitfont"), true));
    root->addSection(style);

    auto others = std::make_shared<FmSection>(LocalizedStrings::Others());
    others->addElement(
        FormRows::toggle(LocalizedStrings::SSLValidation(), QStringLiteral("boolValue:sslvalidation"), true));
    others->addElement(
        FormRows::number(LocalizedStrings::IncomeingPort(), QStringLiteral("numberValue:listenerPort")));
    others->addElement(
        FormRows::toggle(LocalizedStrings::Language(), QStringLiteral("boolValue:ioslanguage"), true));
    others->addElement(FormRows::toggle(LocalizedStrings::Debug(), QStringLiteral("boolValue:debug"), false));
    others->addElement(FormRows::label(QStringLiteral("*") + LocalizedStrings::Restart()));
    root->addSection(others);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    auto defaults = std::make_shared<FmSection>();
    defaults->addElement(FormRows::button(LocalizedStrings::Defaults(), QStringLiteral("onDefaults:")));
    root->addSection(defaults);

    // Read while the form is built: the row shows up the next time the form opens.
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    // createForm is static and so cannot call preferences(); it goes through the delegate and
    // checks each step itself.
    if (delegate && delegate->currentPreferences() && delegate->currentPreferences()->debug()) {
        auto mail = std::make_shared<FmSection>();
        mail->addElement(FormRows::button(LocalizedStrings::EmailDebugInfo(), QStringLiteral("onEmail:")));
        root->addSection(mail);
    }
    return root;
}

bool PreferencesDetailViewController::Save(QVariantMap values) {
    Preferences* settings = preferences();
    if (!settings)
        return false;
    // The three numbers are read and checked before the first setter runs, so a refused save
    // leaves the settings as they were.
    const std::optional<qint64> tiles = wholeNumber(values.value(QStringLiteral("tiles")));
    const std::optional<qint64> rows = wholeNumber(values.value(QStringLiteral("rows")));
    const std::optional<qint64> port = wholeNumber(values.value(QStringLiteral("listenerPort")));
    // The empty tests stand before the dereferences and must stay there. Zero is accepted for
    // tiles and rows, but the port must lie in 1 to 65535: 0 and 65536 are refused, 65535 passes.
    if (!tiles || !rows || *tiles < 0 || *rows < 0 || !port || *port < 1 || *port > largestPort) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
        return false;
    }

    settings->setRows(*rows);
    settings->setTiles(*tiles);
    settings->setSslvalidation(flag(values, "sslvalidation"));
    // The form has no rows for these three; a save turns them off.
    settings->setStatusbar(false);
    settings->setListenerPort(*port);
    settings->setAutofitfont(flag(values, "autofitfont"));
    settings->setImagetheme(values.value(QStringLiteral("imagetheme")).toString());
    settings->setBartheme(values.value(QStringLiteral("bartheme")).toString());
    settings->setBackground(values.value(QStringLiteral("background")).toString());
    settings->setIoslanguage(flag(values, "ioslanguage"));
    settings->setGradient(false);
    settings->setDebug(flag(values, "debug"));
    settings->setDisablebuttonborder(false);

    UserDefaults& defaults = UserDefaults::standard();
    // AppleLanguages is the system's list of preferred languages. With the switch on, the
    // application's own entry is removed and the system's order applies; with it off, the entry
    // holds English alone.
    if (flag(values, "ioslanguage"))
        defaults.removeObject(kAppleLanguages);
    else
        defaults.setObject(kAppleLanguages, QStringList{QStringLiteral("en")});
    defaults.synchronize();

    MessageHelper::ShowMessage(LocalizedStrings::PreferencesUpdated(), false);
    // The theme is reloaded before the screens are restyled, since restyleOpenScreens applies
    // whatever Theme::current() holds. The other way round, the screens would get the old style.
    if (const std::shared_ptr<Theme> theme = Theme::current())
        theme->loadStyle();
    restyleOpenScreens();
    return true;
}

// Starts from the delegate's current view controller and walks its navigation stack. Without a
// current controller or a stack there is nothing to restyle, and the settings stay saved.
void PreferencesDetailViewController::restyleOpenScreens() {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    auto* current = delegate ? qobject_cast<ViewController*>(delegate->currentViewController()) : nullptr;
    NavigationController* navigation = current ? current->navigationController() : nullptr;
    if (!navigation)
        return;
    const std::shared_ptr<Theme> theme = Theme::current();
    for (ViewController* controller : navigation->viewControllers()) {
        if (current->isViewLoaded())
            current->view()->update();
        if (theme)
            theme->applyStyle(controller);
        // This cast and the next are independent tests, so a controller that matches both gets its
        // grid refreshed and its toolbar shown again.
        if (auto* grid = qobject_cast<MainCollectionViewController*>(controller)) {
            grid->setBackGround();
            grid->refreshGrid();
        }
        if (auto* screen = qobject_cast<BaseViewController*>(controller))
            if (screen->toolBar)
                screen->toolBar->ShowToolBar(screen);
    }
}

// Resets the shared settings object itself, so the old values are gone at once and closing the
// form without saving does not bring them back.
void PreferencesDetailViewController::onDefaults(const FmElementPtr& element) {
    Q_UNUSED(element);
    Preferences* settings = preferences();
    if (!settings)
        return;
    settings->resetPreferences();
    // Wrapped as a plain QObject pointer, the same form in which the bridges list passes the
    // settings in as the row.
    const QVariant row = QVariant::fromValue<QObject*>(settings);
    // Binding follows the reset so that the rows pick up the default values, and the table is
    // reloaded after that to show them.
    if (root())
        root()->bindToObject(row);
    if (FenmarchTableView* table = fenmarchTableView())
        table->reloadData();
    setCurrentRow(row);
}

// Passes this object as the mail delegate, so the outcome arrives in mailComposeController.
void PreferencesDetailViewController::onEmail(const FmElementPtr& element) {
    Q_UNUSED(element);
    MailHelper::sendEmailToWithFile(supportAddress, QStringLiteral("Debug Info"),
                                    DebugHelper::singleton().logFile(), this, QStringLiteral("text/plain"));
}

void PreferencesDetailViewController::onHelp(QObject* sender) {
    Q_UNUSED(sender);
    VantelAppDelegate::openHelp();
}

void PreferencesDetailViewController::mailComposeController(MailComposer* controller,
                                                            MailComposeResult result,
                                                            const ErrorInfo& error) {
    Q_UNUSED(controller);
    // A mail that was cancelled, saved or failed leaves the log in place, so it can be sent again.
    if (result == MailComposeResult::Sent && error.isNull())
        DebugHelper::singleton().deleteLogFile();
}

// Outside portrait the height is 600 whatever the settings. In portrait it is 850 with debug on,
// when createForm adds the mail section, and 800 otherwise or when there are no settings.
QSizeF PreferencesDetailViewController::popupContentSize() const {
    if (!DeviceHelper::isPortrait())
        return {600, 600};
    const Preferences* settings = preferences();
    return {600, settings && settings->debug() ? 850.0 : 800.0};
}

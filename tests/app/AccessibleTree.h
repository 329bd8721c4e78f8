#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// Finds controls as a screen reader does: by accessible name and role, from a window down.
class AccessibleTree {
public:
    AccessibleTree() = delete;

    // Whether the element plays the role as searches here take it: a button that opens a menu is a
    // button too.
    static bool plays(QAccessibleInterface* element, QAccessible::Role role);
    // The first visible element with that name and role below the root, breadth first; null when none.
    static QAccessibleInterface* find(QAccessibleInterface* root, const QString& name,
                                      QAccessible::Role role);
    static QAccessibleInterface* find(QWidget* window, const QString& name, QAccessible::Role role);
    // The first visible element of that role whose spoken name holds the text (a tile reads its image
    // and its text).
    static QAccessibleInterface* findSaying(QWidget* window, const QString& text, QAccessible::Role role);
    // The first visible form row heard by that caption, alone or followed by the value it shows
    // ("Type, Bug"); null when none.
    static QAccessibleInterface* findRow(QWidget* window, const QString& caption);
    static QAccessibleInterface* waitForRow(QWidget* window, const QString& caption, int timeoutMs);
    // The same, waiting until the element shows; null when it does not within the time.
    static QAccessibleInterface* waitFor(QWidget* window, const QString& name, QAccessible::Role role,
                                         int timeoutMs);
    static QAccessibleInterface* waitForSaying(QWidget* window, const QString& text, QAccessible::Role role,
                                               int timeoutMs);
    // The visible elements of that role below the root in the order a screen reader meets them: depth
    // first, each element's children in the order it lists them.
    static QList<QAccessibleInterface*> inReadingOrder(QAccessibleInterface* root, QAccessible::Role role);
    // Names of every visible element with that role, for messages of failed searches.
    static QStringList names(QWidget* window, QAccessible::Role role);
    // Every visible control a person can use that has no name, described for a failure message.
    static QStringList unnamedControls(QWidget* window);
    // What a screen reader would say wrong on the window: an element that takes the keyboard but has no
    // name, a chooser or field named by its own value, and an element that acts on a press but plays no
    // role a person would press; described for a failure message.
    static QStringList speechFaults(QWidget* window);
    // Goes round the window once with Tab (or Shift+Tab), from where the keyboard is, and lists the
    // widgets it stops at in order; places and names, when given, get where each stood in the window and
    // what it said (its name in its holder's) when it had the keyboard.
    static QList<QWidget*> tabStops(QWidget* window, bool backwards = false, QList<QRect>* places = nullptr,
                                    QStringList* names = nullptr);
    // What is wrong with a Tab stop as a screen reader meets it: no name, or a role that is no control's (a
    // frame, a pane, a text); empty when it is a named control.
    static QString stopFault(QAccessibleInterface* element);
    // Goes round the window once with Tab from where the keyboard is: every stop it makes is a control with
    // a role and a name. Empty when all hold; otherwise the stops that are not, for a failure message.
    static QStringList tabStopFaults(QWidget* window);
    // What is wrong with the focus order: a Tab stop that is no named control, a visible control that Tab
    // never reaches, Tab going back up the screen more than once a round, Tab leaving an open popover, or
    // Shift+Tab not walking the same stops backwards; described for a failure message.
    static QStringList focusOrderFaults(QWidget* window);
    // Escape in a text view that types Tab: the keyboard leaves the view and its bar for the next Tab stop,
    // a named element in sight, and Shift+Tab from there comes back to the view. Empty when all holds;
    // otherwise what went wrong, for a failure message. The name of the stop reached goes to landed.
    static QStringList escapeFaults(QWidget* view, QString* landed = nullptr);
    // Whether the element tells screen readers it is read-only and keeps its text when a tool inserts,
    // deletes, replaces or sets text through the interface.
    static bool refusesText(QAccessibleInterface* element);
    // Performs the element's press action, as a screen reader's "activate".
    static bool press(QAccessibleInterface* element);
    // Gives the element the keyboard focus and types the text over what it holds.
    static bool typeInto(QAccessibleInterface* element, const QString& text);
};

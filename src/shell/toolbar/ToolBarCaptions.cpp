// The spoken names of the toolbar's icon-only buttons.
#include "core/strings/LocalizedStrings.h"
#include "shell/toolbar/ToolBar.h"

#include <QHash>

// The keys are the bits of buttonDefinitions, not the tags, so mail (9) and share (40) get
// separate captions although they share a tag. A button added there needs an entry here too, or
// makeButton gives it an empty tooltip and accessible name.
QString ToolBar::buttonCaption(quint32 bit) {
    static const QHash<quint32, const char*> captions{
        {1, "Add"},
        {2, "Edit"},
        {3, "Delete"},
        {4, "Refresh"},
        {5, "Query"},
        {6, "Next"},
        {7, "Search"},
        {8, "Script"},
        {9, "Mail"},
        {10, "Dependencies"},
        {11, "References"},
        {12, "Home"},
        {13, "Size"},
        {14, "Start"},
        {15, "Stop"},
        {16, "Note"},
        {17, "History"},
        {18, "Unlock"},
        {19, "Undo"},
        {20, "Check In"},
        {21, "Check Out"},
        {22, "Pause"},
        {23, "Restart"},
        {24, "Suspend"},
        {25, "Help"},
        {26, "Calendar"},
        {27, "Detail"},
        {28, "Settings"},
        {30, "Add, Edit or Delete"},
        {31, "Save"},
        {32, "Open"},
        {33, "Videos"},
        {34, "Quick Start"},
        {35, "Expand or Collapse"},
        {36, "Sort"},
        {37, "Columns"},
        {38, "Order"},
        {39, "Chart"},
        {40, "Share"},
        {41, "Filter"},
        {42, "Apply"},
        {43, "Send to iCloud"},
        {44, "Database"},
    };
    // An unknown bit yields a null pointer and so an empty string. The table keeps the English
    // text, and the localized one is fetched at each call.
    const char* caption = captions.value(bit, nullptr);
    return caption ? LocalizedStrings::getLocalizedString(QString::fromLatin1(caption)) : QString();
}

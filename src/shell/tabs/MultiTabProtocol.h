#pragma once

#include "shell/tabs/TabPage.h"

// What a tab strip tells its owner; every call is optional. The owner decides whether a tab whose close
// button was tapped really closes (it calls deletePage with the tab's index).
class MultiTabProtocol {
public:
    virtual ~MultiTabProtocol() = default;

    // The add button was tapped.
    virtual void newTab() {}
    // The close button of that tab was tapped.
    virtual void deleteTab(const TabPagePtr& page) { (void)page; }
    // That tab is now shown.
    virtual void tabSelected(const TabPagePtr& page) { (void)page; }
    // That tab is about to be removed.
    virtual void tabClosed(const TabPagePtr& page) { (void)page; }
};

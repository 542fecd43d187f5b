#pragma once

#include "platform/kit/String.h"
#include "platform/window/Messages.h"

#include <QtWidgets/QWidget>

class QStackedWidget;
class QTabBar;

namespace krt {

// One page of a tabbed sheet. It may refuse to be left (a value it holds is wrong): OnKillActive returns false
// and the sheet stays on it. OnSetActive runs each time it becomes the shown page.
class GPropertyPage : public QWidget, public GMsgTarget
{
public:
    explicit GPropertyPage(const String& title, QWidget* parent = nullptr);

    const String& Title() const noexcept { return m_title; }
    virtual bool OnKillActive() { return true; }
    virtual void OnSetActive() {}

private:
    String m_title;
};

// Tabs over pages, where the page being left decides whether the change happens (a click on a tab, a key, or
// SetActivePage). A dialog's OK path asks ValidateActivePage first.
class GPropertySheet : public QWidget
{
public:
    explicit GPropertySheet(QWidget* parent = nullptr);

    // The sheet takes the page; returns its index.
    int AddPage(GPropertyPage* page);
    int PageCount() const;
    GPropertyPage* Page(int index) const;
    int ActiveIndex() const;
    GPropertyPage* ActivePage() const { return Page(ActiveIndex()); }
    // False, and the sheet stays where it is, when the active page refuses to be left.
    bool SetActivePage(int index);
    bool ValidateActivePage();
    QTabBar* TabBar() const noexcept { return m_tabs; }

private:
    void TabChosen(int index);
    // Puts the bar on the tab without asking any page.
    void ShowTab(int index);

    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    bool m_reverting = false;
};

} // namespace krt

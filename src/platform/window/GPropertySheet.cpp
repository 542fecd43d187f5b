/*
 * Keeps a tab bar and a stack of pages in step, with the stack holding the truth about which page
 * is active. A tab click or SetActivePage moves the bar, whose signal leads to TabChosen; that
 * asks the page being left before it moves the stack. While the code itself moves the bar,
 * m_reverting keeps the signal from being taken for a choice.
 */
#include "platform/window/GPropertySheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

namespace krt {

GPropertyPage::GPropertyPage(const String& title, QWidget* parent) : QWidget(parent), m_title(title) {}

GPropertySheet::GPropertySheet(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { TabChosen(index); });
}

int GPropertySheet::AddPage(GPropertyPage* page)
{
    const int index = m_stack->addWidget(page);
    // The first tab added to an empty bar becomes current and emits the signal, which must not
    // count as a choice.
    m_reverting = true;
    m_tabs->addTab(QString::fromUtf8(page->Title().c_str()));
    m_reverting = false;
    if (m_stack->count() == 1) {
        m_stack->setCurrentIndex(0);
        page->OnSetActive();
    }
    return index;
}

int GPropertySheet::PageCount() const
{
    return m_stack->count();
}

GPropertyPage* GPropertySheet::Page(int index) const
{
    // The cast relies on AddPage being what fills the stack. An index out of range gives null.
    return static_cast<GPropertyPage*>(m_stack->widget(index));
}

int GPropertySheet::ActiveIndex() const
{
    return m_stack->currentIndex();
}

bool GPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= PageCount())
        return false;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index); // its signal makes the change, or the page's refusal
    else
        TabChosen(index);
    return ActiveIndex() == index;
}

bool GPropertySheet::ValidateActivePage()
{
    GPropertyPage* page = ActivePage();
    return !page || page->OnKillActive();
}

void GPropertySheet::TabChosen(int index)
{
    // Qt reports -1 when no tab is current.
    if (m_reverting || index == ActiveIndex() || index < 0)
        return;
    // The page's answer may run an event loop in which the sheet is deleted.
    QPointer<GPropertySheet> alive(this);
    // While the active page is asked whether it may be left (its answer may be a message box), the bar shows it.
    ShowTab(ActiveIndex());
    GPropertyPage* leaving = ActivePage();
    if ((leaving && !leaving->OnKillActive()) || !alive)
        return;
    // From page 0 to tab 2: the bar went back to 0, page 0 agreed, and now stack and bar go to 2.
    m_stack->setCurrentIndex(index);
    ShowTab(index);
    Page(index)->OnSetActive();
}

void GPropertySheet::ShowTab(int index)
{
    m_reverting = true;
    m_tabs->setCurrentIndex(index);
    m_reverting = false;
}

} // namespace krt

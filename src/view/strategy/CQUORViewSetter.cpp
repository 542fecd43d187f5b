/*
 * Ties the opening and closing of a view change to object lifetime, so every Begin here gets its
 * End.
 */
#include "view/strategy/CQUORViewSetter.h"

#include "view/CQUORView.h"
#include "view/strategy/IQUORViewStrategy.h"

CQUORViewSetter::CQUORViewSetter(CQUORView* view, bool store)
    : m_view(view), m_setter(view->GetViewStrategy()->CreateSetter(view, store))
{
    m_view->BeginViewTransform(store);
}

CQUORViewSetter::~CQUORViewSetter()
{
    // The setter is released while the change is still open.
    m_setter.reset();
    m_view->EndViewTransform();
}

CViewSysSection::CViewSysSection(CQUORView* view, bool store) : m_view(view)
{
    m_view->BeginViewTransform(store);
}

CViewSysSection::~CViewSysSection()
{
    m_view->EndViewTransform();
}

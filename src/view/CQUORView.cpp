#include "view/CQUORView.h"

#include "core/CQUOR.h"

void CQUORView::AttachToDocument(CQUOR& quor)
{
    quor.Attach(this);
}

void CQUORView::DetachFromDocument(CQUOR& quor)
{
    quor.NotifyViewDestroy(this);
    quor.Detach(this);
}

/*
 * Builds a document's settings by giving both parts the controller's event source, and checks
 * validity by asking each part.
 */
#include "core/CQUORVars.h"

#include "core/CQUOR.h"

krt::Ref<CQUORVars> CQUORVars::Create(CQUOR& quor)
{
    return krt::Ref<CQUORVars>::Adopt(new CQUORVars(quor));
}

CQUORVars::CQUORVars(CQUOR& quor)
    : CQUOROpsVars(quor.GetQuorSourceEvent()), CQUORGraphVars(quor.GetQuorSourceEvent()), m_quor(&quor)
{}

void CQUORVars::AssertValid() const
{
    CQUOROpsVars::AssertValid();
    CQUORGraphVars::AssertValid();
}

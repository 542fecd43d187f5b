#pragma once
#include "core/vars/CQUORGraphVars.h"
#include "core/vars/CQUOROpsVars.h"
#include "platform/kit/IRefCounter.h"

class CQUOR;

// The settings of one document: its drawing part and its graphic part, both announcing through the
// controller's change events. The controller holds the one reference it creates.
class CQUORVars final : public krt::IRefCounter, public CQUOROpsVars, public CQUORGraphVars
{
public:
    static krt::Ref<CQUORVars> Create(CQUOR& quor);
    void AssertValid() const override;
    CQUOR& GetQUOR() const noexcept { return *m_quor; }

private:
    explicit CQUORVars(CQUOR& quor);
    ~CQUORVars() override = default;

    CQUOR* m_quor;
};

#pragma once

// A document without a view whose modal dialogs and message boxes are answered by the test.

#include "core/ControllerFixture.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options::test {

class SeamTest : public Document
{
protected:
    void SetUp() override;
    void TearDown() override;

    using DialogHandler = std::function<int(krt::GDlg& dialog, int round)>;
    // Dialogs of the template (0: a sheet) are answered by the handler from now on.
    void OnDialog(std::uint32_t templateId, DialogHandler handler);

    std::vector<std::string> messages;
    int messageAnswer = krt::id::Ok;

private:
    std::vector<std::pair<std::uint32_t, DialogHandler>> m_handlers;
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

template <class T>
T* Find(QWidget& root, std::uint32_t id)
{
    return root.findChild<T*>(QString::number(id));
}
void Click(QWidget& root, std::uint32_t id);

} // namespace options::test
